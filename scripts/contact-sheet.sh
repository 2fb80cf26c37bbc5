#!/usr/bin/env bash
# Writes the pictures of the general options pages into build/screenshots,
# at 96 DPI in the build's prefix and at 144 DPI in a copy of it.
# Usage: scripts/contact-sheet.sh [build-dir]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
build="$(realpath -m "${1:-$root/build}")"

"$here/build.sh" "$build" >/dev/null
"$here/wine-prefix.sh" "$build/wineprefix"
if [ ! -f "$build/wineprefix-144/.verbalynx-dpi-144" ]; then
  rm -rf "$build/wineprefix-144"
  cp -a "$build/wineprefix" "$build/wineprefix-144"
  WINEPREFIX="$build/wineprefix-144" WINEDEBUG=-all wine reg add 'HKCU\Control Panel\Desktop' \
    /v LogPixels /t REG_DWORD /d 144 /f </dev/null >/dev/null 2>&1
  WINEPREFIX="$build/wineprefix-144" wineserver -w >/dev/null 2>&1 || true
  touch "$build/wineprefix-144/.verbalynx-dpi-144"
fi

export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=d" VERBALYNX_BIN_DIR="$build/bin"
for prefix in "$build/wineprefix" "$build/wineprefix-144"; do
  WINEPREFIX="$prefix" xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    wineserver -p </dev/null >/dev/null 2>&1
    wine wineboot </dev/null >/dev/null 2>&1
    wine "$0" --gtest_filter="*ContactSheet*" --gtest_color=no
    rc=$?
    wineserver -k </dev/null >/dev/null 2>&1
    exit $rc
  ' "$build/tests-bin/test_app_windows_options_pages.exe"
done
ls "$build/screenshots"
