#!/usr/bin/env bash
# Builds Verbalynx and starts it under Wine: on the user's display when there
# is one, else inside Xvfb. Arguments go to the program.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
build="${VERBALYNX_BUILD_DIR:-$root/build}"

"$here/build.sh" "$build" Verbalynx runtime_files
prefix="$build/wineprefix"
"$here/wine-prefix.sh" "$prefix"
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=d"

if [ -n "${DISPLAY:-}" ]; then
  exec wine "$build/bin/Verbalynx.exe" "$@"
else
  exec xvfb-run -a -s "-screen 0 1280x1024x24" wine "$build/bin/Verbalynx.exe" "$@"
fi
