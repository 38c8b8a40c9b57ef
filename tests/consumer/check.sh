#!/usr/bin/env bash
# Builds the consumer project (this folder) against an installed or
# unpacked Linux prefix, through find_package and through pkg-config, and
# runs every game with no LD_LIBRARY_PATH: the find_package games start
# from the RUNPATH CMake gives them, the pkg-config game from the run path
# krondel.pc gives. consumer_as_needed names libKrondel.so alone and finds
# the platform library through it; the platform library exports no C++
# names.
#
# Usage: check.sh <prefix>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
prefix=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
libdir=$(find "$prefix" -name libKrondel.so -printf '%h\n' | head -n 1)
[ -n "$libdir" ] || { echo "FAIL: no libKrondel.so under $prefix"; exit 1; }
export PKG_CONFIG_PATH="$libdir/pkgconfig"
cmake -S "$here" -B "$work/build" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/build" >/dev/null
if ! readelf -d "$work/build/consumer_as_needed" | grep -q 'NEEDED.*libKrondel\.so' ||
   readelf -d "$work/build/consumer_as_needed" | grep -q 'NEEDED.*libKrondelPlatform'; then
  echo "FAIL: consumer_as_needed should name libKrondel.so alone" >&2
  exit 1
fi
exported=$(nm -D --defined-only "$libdir"/libKrondelPlatform.so | awk '$3 ~ /^_Z/ { print $3 }')
if [ -n "$exported" ]; then
  echo "FAIL: libKrondelPlatform.so exports C++ names:" >&2
  echo "$exported" | c++filt >&2
  exit 1
fi
unset LD_LIBRARY_PATH
for exe in consumer_as_needed consumer_c consumer_cpp consumer_pc; do
  "$work/build/$exe"
done
