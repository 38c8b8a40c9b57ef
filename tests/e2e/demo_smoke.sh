#!/usr/bin/env bash
# The demo game, headless: "bounce --frames 300" plays with its autopilot
# and must exit with 0 after its one-line summary. The first run with an
# empty cache folder writes the glow texture there as a PNG file and loads
# it back (never into the working directory); a second run finds the file
# and only loads it; a broken file is replaced by the glow built in memory.
# Bad options are refused with exit code 2 before anything starts.
#
# Usage: demo_smoke.sh <bounce program>
set -u

# Absolute, since the game runs in a scratch folder.
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
unset DISPLAY WAYLAND_DISPLAY

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*"
    [ -f "$work/out" ] && { echo "--- program output"; cat "$work/out"; }
    [ -s "$work/err" ] && { echo "--- program errors"; cat "$work/err"; }
    exit 1
}

# run <args...>: runs the game in the scratch folder; sets $code.
export XDG_CACHE_HOME=$work/cache
glow=$XDG_CACHE_HOME/krondel-bounce/bounce_glow.png
run() {
    (cd "$work" && exec "$program" "$@") >"$work/out" 2>"$work/err"
    code=$?
}

summary_re='^bounce: 300 frames, ([0-9]+\.[0-9]{2}) ms average frame time, score ([0-9]+)$'

# A file of the texture's name in the working directory is the player's,
# not the game's: it is neither loaded nor replaced.
echo "the player's own file" >"$work/bounce_glow.png"
run --frames 300
[ "$code" -eq 0 ] || fail "exit code $code"
line=$(grep -E '^bounce: [0-9]+ frames' "$work/out")
echo "first run: $line"
[[ $line =~ $summary_re ]] || fail "summary line not as expected: $line"
ms=${BASH_REMATCH[1]}
score=${BASH_REMATCH[2]}
# Frames are held to 1/60 s at least; the upper bound only guards against
# a run that crawls (the machine may be busy).
awk -v ms="$ms" 'BEGIN { exit !(ms >= 16.6 && ms < 500) }' ||
    fail "average frame time $ms ms"
[ "$score" -gt 0 ] || fail "the autopilot scored nothing: the ball never hit a bumper"
grep -qxF "bounce: wrote $glow" "$work/out" || fail "the texture file was not written"
grep -qxF "bounce: loaded $glow" "$work/out" || fail "the written texture was not loaded"
[ "$(cat "$work/bounce_glow.png")" = "the player's own file" ] ||
    fail "the game wrote into the working directory"
signature=$(od -An -tx1 -N8 "$glow" | xargs)
[ "$signature" = "89 50 4e 47 0d 0a 1a 0a" ] || fail "bounce_glow.png is not a PNG: $signature"

# The same script plays the same game: the second run scores alike and
# reuses the file instead of writing it again.
run --frames 300
[ "$code" -eq 0 ] || fail "second run: exit code $code"
grep -q 'wrote' "$work/out" && fail "second run wrote the texture file again"
grep -qxF "bounce: loaded $glow" "$work/out" || fail "second run did not load the file"
line2=$(grep -E '^bounce: [0-9]+ frames' "$work/out")
[[ $line2 =~ $summary_re ]] || fail "second summary not as expected: $line2"
[ "${BASH_REMATCH[2]}" = "$score" ] || fail "same script, other score: $score then ${BASH_REMATCH[2]}"

# An unreadable texture file: the game falls back on the glow it builds.
echo "not an image" >"$glow"
run --frames 30
[ "$code" -eq 0 ] || fail "with a broken texture file: exit code $code"
grep -q 'using the built-in glow' "$work/out" || fail "no fallback for a broken texture file"

# A smaller window plays as well.
run --frames 30 --size 640x480
[ "$code" -eq 0 ] || fail "--size 640x480: exit code $code"
grep -qE '^bounce: 30 frames, ' "$work/out" || fail "--size 640x480: no summary"

# Bad options: refused with 2, a message on standard error, no summary.
for args in "--frames 0" "--frames x" "--size 10x10" "--size 800" "--bogus"; do
    # shellcheck disable=SC2086
    run $args
    [ "$code" -eq 2 ] || fail "'$args' gave exit code $code, not 2"
    [ -s "$work/err" ] || fail "'$args' printed no message"
    grep -q ' frames, ' "$work/out" && fail "'$args' played anyway"
done
echo "PASS"
