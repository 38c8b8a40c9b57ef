#!/usr/bin/env bash
# Installs the Windows build into a scratch prefix, builds the outside game
# against it with the same toolchain, and plays it under Wine: it must
# start, load PNG, JPEG, 24-bit and 8-bit palette BMP files, draw with them
# and with text, save a PNG file, exit with 0 and print the math bits of
# math_bits.txt, which the Linux build prints as well. The game's folder
# holds the game and Krondel.dll alone, and Wine's own D3DX is switched
# off: nothing of DirectX beyond d3d9.dll and dinput8.dll is there.
#
# Usage: run.sh <build dir> <toolchain file> <wine loader>
set -euo pipefail
build_dir=$1
toolchain=$2
wine=$3
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null
for f in bin/Krondel.dll lib/libKrondel.dll.a lib/Krondel.def include/Krondel/Krondel.h \
         include/Krondel/platform/win32.h lib/cmake/Krondel/KrondelConfig.cmake; do
  [ -f "$work/prefix/$f" ] || { echo "FAIL: not installed: $f"; exit 1; }
done
cmake -S "$here" -B "$work/build" --toolchain "$toolchain" \
  -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/build" >/dev/null
# A game ships the DLL beside its program.
mkdir "$work/run"
cp "$work/build/game.exe" "$work/prefix/bin/Krondel.dll" "$work/run/"
status=0
(cd "$work/run" && WINEDLLOVERRIDES="${WINEDLLOVERRIDES:+$WINEDLLOVERRIDES;}d3dx9_43=d" \
   exec "$wine" game.exe) >"$work/out" 2>"$work/err" || status=$?
tr -d '\r' <"$work/out" >"$work/text"
fail() {
  echo "FAIL: $*"
  echo "--- game output"; cat "$work/text"
  [ -s "$work/err" ] && { echo "--- game errors"; cat "$work/err"; }
  exit 1
}
[ "$status" -eq 0 ] || fail "exit code $status"
for file in game_texture.png game.jpg game_24.bmp game_8.bmp; do
  grep -qx "loaded $file" "$work/text" || fail "the game did not load $file"
done
grep -qx 'frames 10' "$work/text" || fail "the game did not run its frames"
grep -qx 'saved game_texture.png' "$work/text" || fail "no PNG saved"
sed -n '/^saved game_texture.png$/,$p' "$work/text" | tail -n +2 >"$work/bits"
diff -u "$here/math_bits.txt" "$work/bits" || fail "math bits differ from the Linux build's"
echo "PASS: $(grep -c . "$work/bits") lines of math bits as on Linux"
