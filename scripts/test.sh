#!/usr/bin/env bash
# Builds everything and runs every test under Wine inside one Xvfb display.
# Usage: scripts/test.sh [build-dir] [ctest args...]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
build="${1:-${VERBALYNX_BUILD_DIR:-$root/build}}"
shift || true
build="$(realpath -m "$build")"

"$here/build.sh" "$build"
prefix="$build/wineprefix"
"$here/wine-prefix.sh" "$prefix"

export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=d"
jobs="${VERBALYNX_TEST_JOBS:-$(nproc)}"
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
  # Wine services inherit the pipes of whatever starts them; keep ctest out of that.
  wineserver -p </dev/null >/dev/null 2>&1
  wine wineboot </dev/null >/dev/null 2>&1
  ctest --test-dir "$0" --output-on-failure --timeout 900 -j "$1" "${@:2}"
  rc=$?
  wineserver -k </dev/null >/dev/null 2>&1
  exit $rc
' "$build" "$jobs" "$@"
