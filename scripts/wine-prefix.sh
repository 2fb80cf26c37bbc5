#!/usr/bin/env bash
# Prepares the project's own Wine prefix once: no window decorations (there is
# no window manager under Xvfb), the Tahoma fonts for stable text widths.
# Usage: scripts/wine-prefix.sh PREFIX
set -euo pipefail
prefix="$1"
[ -f "$prefix/.verbalynx-ready" ] && exit 0

export WINEPREFIX="$prefix" WINEDEBUG=-all WINEARCH=win32
mkdir -p "$prefix"
# Skip the Mono and Gecko prompts while the prefix is first made.
WINEDLLOVERRIDES="mscoree=d;mshtml=d" wineboot -i </dev/null >/dev/null 2>&1 || true
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f </dev/null >/dev/null 2>&1
fonts="$prefix/drive_c/windows/Fonts"
mkdir -p "$fonts"
cp /usr/share/wine/fonts/tahoma*.ttf "$fonts/" 2>/dev/null || true
# A server started here has no display; let it go before anything opens a window.
wineserver -k >/dev/null 2>&1 || true
wineserver -w >/dev/null 2>&1 || true
touch "$prefix/.verbalynx-ready"
