#!/usr/bin/env bash
# Installs what is missing, builds the dependencies once, then configures and
# builds Verbalynx and its tests. Usage: scripts/build.sh [build-dir] [ninja args...]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
build="${1:-${VERBALYNX_BUILD_DIR:-$root/build}}"
shift || true
build="$(realpath -m "$build")"

"$here/install-packages.sh"
deps="$("$here/build-deps.sh")"

# ccache lets several checkouts of the tree share their compiled objects.
launcher=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja "${launcher[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVERBALYNX_DEPS_PREFIX="$deps"
fi
cmake --build "$build" -- "$@"
