#!/usr/bin/env bash
# Builds libcurl (Schannel) and libFLAC for i686-w64-mingw32 from Debian's
# source packages into a cache keyed by their versions, and prints the
# install prefix. A second run only prints the prefix.
set -euo pipefail

CURL_VERSION=7.88.1
FLAC_VERSION=1.4.2
key="curl-${CURL_VERSION}_flac-${FLAC_VERSION}_i686-w64-mingw32"
cache_root="${VERBALYNX_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/verbalynx-deps}"
prefix="$cache_root/$key"

if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

here="$(cd "$(dirname "$0")" && pwd)"
toolchain="$here/../cmake/mingw-i686.cmake"
work="$cache_root/src-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"
jobs=$(nproc)

(
  cd "$work"
  apt-get source --download-only "curl=${CURL_VERSION}*" "flac=${FLAC_VERSION}*" >&2 ||
    apt-get source --download-only curl flac >&2

  tar xf curl_${CURL_VERSION}*.orig.tar.[gx]z
  cd curl-${CURL_VERSION}
  ./configure --host=i686-w64-mingw32 --prefix="$prefix" \
    --with-schannel --disable-shared --enable-static \
    --with-zlib=/usr/i686-w64-mingw32 --without-libpsl --without-brotli \
    --without-zstd --without-nghttp2 --without-libidn2 --disable-ldap \
    --disable-manual --disable-docs >&2
  make -j"$jobs" -C lib >&2
  make -C lib install >&2
  make -C include install >&2
  cd ..

  mkdir flac-src
  tar xf flac_${FLAC_VERSION}*.orig.tar.[gx]z -C flac-src --strip-components=1
  cmake -S flac-src -B flac-build -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_CXXLIBS=OFF -DBUILD_PROGRAMS=OFF \
    -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DBUILD_DOCS=OFF \
    -DINSTALL_MANPAGES=OFF -DWITH_OGG=OFF >&2
  cmake --build flac-build >&2
  cmake --install flac-build >&2
)

rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix"
