#!/usr/bin/env bash
# A game made by scripts/new-game, built outside the tree against the
# installed package as its README says for Linux, runs headless through
# both of its states and sums itself up. A second new-game into the same
# folder must refuse, and leave the game as it was.
#
# Usage: run.sh <build dir> <source dir>
set -euo pipefail
build_dir=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build_dir" --prefix "$work/prefix" >/dev/null
"$source_dir/scripts/new-game" space-race "$work/game"
for f in CMakeLists.txt main.c README.md; do
  [ -f "$work/game/$f" ] || fail "new-game wrote no $f"
done
grep -q '@NAME@' "$work/game"/* && fail "a placeholder is left in the game"
if "$source_dir/scripts/new-game" other "$work/game" 2>/dev/null; then
  fail "new-game wrote into a folder that is not empty"
fi
grep -q 'space-race' "$work/game/main.c" || fail "the second new-game changed the game"

cmake -S "$work/game" -B "$work/build" -DCMAKE_PREFIX_PATH="$work/prefix" \
  -DCMAKE_C_FLAGS="-Wall -Wextra -Werror" >/dev/null
cmake --build "$work/build" >/dev/null
out=$(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY "$work/build/space-race" --frames 120)
echo "$out"
summary=$(grep -E '^space-race: 120 frames, [0-9]+ of them in play$' <<<"$out") ||
  fail "no summary of 120 frames"
[[ $summary =~ ([0-9]+)\ of\ them ]] && [ "${BASH_REMATCH[1]}" -gt 0 ] ||
  fail "the game never reached its play state"
