#!/usr/bin/env bash
# Builds the image libraries of the web build (zlib, libspng, libjpeg-turbo)
# for WebAssembly from Debian's own source packages, as static libraries,
# into a prefix that later runs reuse.
#
#   web/build-libs.sh CACHE-DIR       (installs into CACHE-DIR/prefix)
#
# A prefix that holds all three libraries of the same versions is taken as
# it is; delete CACHE-DIR to build afresh. Needs emscripten (emcmake) and
# the network for the first fetch of the sources (scripts/get-source).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cache=$(mkdir -p "$1" && cd "$1" && pwd)
prefix=$cache/prefix
stamp=$prefix/.krondel-web-libs
jobs=${KR_JOBS:-$(nproc)}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# The versions Debian serves decide the stamp, so a newer source package
# builds again.
sources=()
for package in zlib libspng libjpeg-turbo; do
  sources+=("$("$root/scripts/get-source" "$package" "$cache/src")")
done
want=$(for s in "${sources[@]}"; do basename "$s"; done)
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then
  exit 0
fi
rm -rf "$prefix" "$cache/work"
mkdir -p "$prefix" "$cache/work"

# build NAME SOURCE CMAKE-ARGS...: one CMake project, Release, static, into
# the prefix; output only on failure.
build() {
  local name=$1 source=$2; shift 2
  local dir=$cache/work/$name log=$cache/work/$name.log
  echo "web: building $name for wasm"
  if ! { emcmake cmake -S "$source" -B "$dir" -DCMAKE_BUILD_TYPE=Release \
           -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
           -DCMAKE_FIND_ROOT_PATH="$prefix" "$@" &&
         cmake --build "$dir" -j "$jobs" &&
         cmake --install "$dir"; } >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "web: building $name failed (log: $log)" >&2
    exit 1
  fi
}

# zlib's CMake file needs the Windows resources that Debian's tree leaves
# out; its own configure script builds in the tree, so in a copy.
echo "web: building zlib for wasm"
cp -r "${sources[0]}" "$cache/work/zlib"
if ! (cd "$cache/work/zlib" &&
      CFLAGS=-O2 emconfigure ./configure --static --prefix="$prefix" &&
      emmake make -j "$jobs" libz.a && emmake make install) \
      >"$cache/work/zlib.log" 2>&1; then
  tail -n 40 "$cache/work/zlib.log"
  echo "web: building zlib failed (log: $cache/work/zlib.log)" >&2
  exit 1
fi
# libspng is one C file, and its CMake file cannot build the static
# library alone (it sets up the shared target's include path there).
echo "web: building libspng for wasm"
if ! (cd "$cache/work" &&
      emcc -O2 -DSPNG_STATIC -DSPNG_DISABLE_OPT -I"$prefix/include" \
        -c "${sources[1]}/spng/spng.c" -o spng.o &&
      emar rcs "$prefix/lib/libspng.a" spng.o &&
      cp "${sources[1]}/spng/spng.h" "$prefix/include/") \
      >"$cache/work/libspng.log" 2>&1; then
  cat "$cache/work/libspng.log"
  echo "web: building libspng failed" >&2
  exit 1
fi
# No SIMD (no wasm SIMD code in libjpeg-turbo) and only the libjpeg API.
# CMake's type-size check misreads wasm objects (it finds 9 for both), so
# the sizes of wasm32 are given.
build libjpeg-turbo "${sources[2]}" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
  -DSIZE_T=4 -DUNSIGNED_LONG=4 \
  -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF \
  -DCMAKE_INSTALL_LIBDIR="$prefix/lib" -DCMAKE_INSTALL_INCLUDEDIR="$prefix/include"

echo "$want" >"$stamp"
