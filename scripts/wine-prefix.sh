#!/usr/bin/env bash
# Prepares the project's own Wine prefix once: no window decorations (there is
# no window manager under Xvfb), the Tahoma fonts for stable text widths.
# Usage: scripts/wine-prefix.sh PREFIX
set -euo pipefail
prefix="$1"
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEARCH=win32

copy_fonts() {
  local fonts="$prefix/drive_c/windows/Fonts"
  mkdir -p "$fonts"
  local font
  for font in /usr/share/wine/fonts/tahoma*.ttf; do
    [ -f "$font" ] || continue
    cmp -s "$font" "$fonts/$(basename "$font")" || cp "$font" "$fonts/"
  done
}

if [ -f "$prefix/.verbalynx-ready-2" ]; then
  copy_fonts
  exit 0
fi

mkdir -p "$prefix"
# Skip the Mono and Gecko prompts while the prefix is first made.
WINEDLLOVERRIDES="mscoree=d;mshtml=d" wineboot -i </dev/null >/dev/null 2>&1 || true
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f </dev/null >/dev/null 2>&1
# A crashing program prints its backtrace and ends instead of waiting on a
# crash dialog nobody can see.
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f </dev/null >/dev/null 2>&1
copy_fonts
# A server started here has no display; let it go before anything opens a window.
wineserver -k >/dev/null 2>&1 || true
wineserver -w >/dev/null 2>&1 || true
touch "$prefix/.verbalynx-ready-2"
