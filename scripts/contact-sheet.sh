#!/usr/bin/env bash
# Writes pictures of every window into build/screenshots, in English and with
# the shipped German pack, at 96 DPI in the build's prefix and at 144 DPI in a
# copy of it. Nothing compares them: they are for a person to look at.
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

# The test programs holding contact sheet tests, with the filter that picks them.
programs=(
  "test_app_windows_options_pages.exe *ContactSheet*"
  "test_app_options.exe OptionsScreenshots.*"
  "test_app_windows_main.exe *ContactSheet*"
  "test_app_windows_dictionary.exe *ContactSheet*"
  "test_app_windows_history.exe *ContactSheet*"
  "test_app_windows.exe *ContactSheet*"
  "test_app_about.exe *ContactSheet*"
)

mkdir -p "$build/screenshots"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=d" VERBALYNX_BIN_DIR="$build/bin" \
  VERBALYNX_SOURCE_DIR="$root" VERBALYNX_SCREENSHOT_DIR="$build/screenshots"
status=0
for prefix in "$build/wineprefix" "$build/wineprefix-144"; do
  WINEPREFIX="$prefix" xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    set -f
    bin="$1"; shift
    wineserver -p </dev/null >/dev/null 2>&1
    wine wineboot </dev/null >/dev/null 2>&1
    rc=0
    for entry in "$@"; do
      set -- $entry
      wine "$bin/$1" --gtest_filter="$2" --gtest_color=no --gtest_brief=1 || rc=1
    done
    wineserver -k </dev/null >/dev/null 2>&1
    exit $rc
  ' _ "$build/tests-bin" "${programs[@]}" || status=1
done
ls "$build/screenshots"
exit $status
