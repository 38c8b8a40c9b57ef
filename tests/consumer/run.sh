#!/usr/bin/env bash
# Installs the built tree into a scratch prefix, then builds and runs the
# consumer project against it through find_package and pkg-config. The
# find_package games start from their own RUNPATH alone, with no
# LD_LIBRARY_PATH; the installed platform library exports no C++ names.
set -euo pipefail
build_dir=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null
libdir=$(find "$work/prefix" -name libKrondel.so -printf '%h\n' | head -n 1)
export PKG_CONFIG_PATH="$libdir/pkgconfig"
cmake -S "$source_dir" -B "$work/build" -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/build" >/dev/null
if ! readelf -d "$work/build/consumer_as_needed" | grep -q 'NEEDED.*libKrondel\.so' ||
   readelf -d "$work/build/consumer_as_needed" | grep -q 'NEEDED.*libKrondelPlatform'; then
  echo "consumer_as_needed should name libKrondel.so alone" >&2
  exit 1
fi
exported=$(nm -D --defined-only "$libdir"/libKrondelPlatform.so | awk '$3 ~ /^_Z/ { print $3 }')
if [ -n "$exported" ]; then
  echo "libKrondelPlatform.so exports C++ names:" >&2
  echo "$exported" | c++filt >&2
  exit 1
fi
unset LD_LIBRARY_PATH
for exe in consumer_as_needed consumer_c consumer_cpp; do
  "$work/build/$exe"
done
# pkg-config gives no RUNPATH; that game is started the usual way.
LD_LIBRARY_PATH="$libdir" "$work/build/consumer_pc"
