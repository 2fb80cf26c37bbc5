#!/usr/bin/env bash
# Builds Verbalynx and starts it under Wine: on the user's display when there
# is one, else inside an invisible Xvfb. Arguments go to the program.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
build="${VERBALYNX_BUILD_DIR:-$root/build}"

"$here/build.sh" "$build" Verbalynx runtime_files
prefix="$build/wineprefix"
"$here/wine-prefix.sh" "$prefix"
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=d"
exe="$build/bin/Verbalynx.exe"

if [ -n "${DISPLAY:-}" ]; then
  echo "Verbalynx runs on your display ($DISPLAY): its icon is in the notification area."
  echo "Stop it with Exit in the icon's menu, or with Ctrl+C here."
  exec wine "$exe" "$@"
fi

# No display: the program runs where nobody sees it. Say so, and end the run
# when it reports a failed start, since its notice can't be answered there.
echo "No display: Verbalynx runs inside an invisible Xvfb screen."
echo "Stop it with Ctrl+C here (or: WINEPREFIX=\"$prefix\" wineserver -k)."
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
xvfb-run -a -s "-screen 0 1280x1024x24" wine "$exe" "$@" 2> >(tee "$log" >&2) &
runner=$!
while kill -0 "$runner" 2>/dev/null; do
  if grep -q '^Verbalynx: ' "$log" 2>/dev/null; then
    echo "Verbalynx could not start (see above); stopping it." >&2
    WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true
    wait "$runner" 2>/dev/null || true
    exit 1
  fi
  sleep 1
done
wait "$runner"
