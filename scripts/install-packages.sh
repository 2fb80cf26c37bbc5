#!/usr/bin/env bash
# Installs the Debian packages the cross build and the Wine test run need.
# Quick when everything is already there.
set -euo pipefail

# Wine's own recommendations are wanted too (its fonts, and the 32-bit X
# libraries its display driver loads at run time); the last lines name a few
# of them so that a machine set up without recommendations is completed.
need=(mingw-w64 g++-mingw-w64-i686-posix wine wine32:i386 xvfb xauth
      libz-mingw-w64-dev imagemagick cmake ninja-build python3 rapidjson-dev
      dpkg-dev openssl ccache
      fonts-wine libgnutls30:i386 libxrender1:i386 libxrandr2:i386 libxi6:i386
      libxcursor1:i386 libxinerama1:i386 libxcomposite1:i386 libxfixes3:i386)

missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

src_list=/etc/apt/sources.list.d/verbalynx-src.sources
have_src=1
[ -f "$src_list" ] || have_src=0

if [ ${#missing[@]} -eq 0 ] && [ $have_src -eq 1 ]; then
  exit 0
fi

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
fi

if [ $have_src -eq 0 ]; then
  # Source packages for libcurl and libFLAC come from the same archive as the binaries.
  uri=$(awk '/^URIs:/{print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
  [ -n "$uri" ] || uri=http://deb.debian.org/debian
  $SUDO tee "$src_list" >/dev/null <<SRC
Types: deb-src
URIs: $uri
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
fi

export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
[ ${#missing[@]} -eq 0 ] || $SUDO apt-get install -y -q "${missing[@]}"
