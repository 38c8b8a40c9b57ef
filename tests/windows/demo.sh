#!/usr/bin/env bash
# The demo game for Windows, played under Wine: "bounce --frames 600" plays
# with its autopilot through the real Direct3D 9 (Wine's, on Mesa) and must
# exit with 0 after its one-line summary, having scored and held its frames
# to 1/60 s. Longer than the Linux run: the launch angles come from the C
# runtime's rand, whose sequence differs on Windows, and the first points
# there come later than 300 frames.
#
# Usage: demo.sh <wine loader> <bounce.exe>
set -u
wine=$1
program=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")

frames=600
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*"
    echo "--- program output"; tr -d '\r' <"$work/out"
    [ -s "$work/err" ] && { echo "--- program errors"; cat "$work/err"; }
    exit 1
}

(cd "$work" && exec "$wine" "$program" --frames "$frames") >"$work/out" 2>"$work/err"
code=$?
[ "$code" -eq 0 ] || fail "exit code $code"
# The C runtime writes text: lines end in "\r\n".
line=$(tr -d '\r' <"$work/out" | grep -E '^bounce: [0-9]+ frames')
echo "demo under Wine: $line"
summary_re='^bounce: '$frames' frames, ([0-9]+\.[0-9]{2}) ms average frame time, score ([0-9]+)$'
[[ $line =~ $summary_re ]] || fail "summary line not as expected: $line"
ms=${BASH_REMATCH[1]}
score=${BASH_REMATCH[2]}
awk -v ms="$ms" 'BEGIN { exit !(ms >= 16.6 && ms < 500) }' ||
    fail "average frame time $ms ms"
[ "$score" -gt 0 ] || fail "the autopilot scored nothing"
echo "PASS"
