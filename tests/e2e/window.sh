#!/usr/bin/env bash
# End-to-end: the window example in a real X window on a private Xvfb
# server. Reads its title with an X client, takes a screenshot and checks
# the frame (black where nothing is drawn, the star where it is drawn),
# then focuses the window, presses Escape and checks that it exits.
#
# Usage: window.sh <window program>
# Exit 77 (skipped) when Xvfb or the X tools are missing.
set -u

program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
for tool in Xvfb xdotool xprop import od; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed"
        exit 77
    fi
done

work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    [ -f "$work/app.out" ] && { echo "--- program output"; cat "$work/app.out"; }
    exit 1
}

# Xvfb picks a free display itself and writes its number when ready.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb gave no display number"
export DISPLAY=":$(head -n1 "$work/display")"

# The example writes its texture file into the folder it runs in.
(cd "$work" && exec "$program") >"$work/app.out" 2>&1 &
app_pid=$!

window=
for _ in $(seq 200); do
    window=$(xdotool search --onlyvisible --name '^Krondel' 2>/dev/null | head -n1)
    [ -n "$window" ] && break
    kill -0 "$app_pid" 2>/dev/null || fail "the program ended before its window showed"
    sleep 0.1
done
[ -n "$window" ] || fail "no window named Krondel appeared"

# The title shows the frame rate once the first second has passed.
title=
for _ in $(seq 100); do
    title=$(xprop -id "$window" WM_NAME 2>/dev/null)
    case $title in *"fps"*) break ;; esac
    sleep 0.1
done
echo "title: $title"
echo "$title" | grep -Eq '"Krondel window - [0-9]+\.[0-9] fps"' ||
    fail "the title does not carry the frame rate: $title"

# Screenshot as raw RGB, 800 x 600, rows top first.
import -window "$window" -depth 8 "rgb:$work/shot.rgb" ||
    fail "no screenshot"
size=$(wc -c <"$work/shot.rgb")
[ "$size" -eq $((800 * 600 * 3)) ] || fail "screenshot of $size bytes, not 800 x 600"
pixel() {  # pixel x y -> "r g b"
    od -An -tu1 -j $((($2 * 800 + $1) * 3)) -N 3 "$work/shot.rgb" | xargs
}
corner=$(pixel 795 595)
echo "bottom-right corner: $corner"
[ "$corner" = "0 0 0" ] || fail "the corner is not black: $corner"
# The star turns around world (-40, 10): pixel (200, 250) is its yellow core.
star=$(pixel 200 250)
echo "star centre: $star"
[ "$star" != "0 0 0" ] || fail "nothing drawn at the star's centre"

# Focus (the program's procedure then activates the keyboard) and Escape.
timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null ||
    xdotool windowfocus "$window"
sleep 0.3
xdotool key Escape
for _ in $(seq 100); do
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$app_pid" 2>/dev/null; then
    fail "the program did not exit on Escape"
fi
wait "$app_pid"
status=$?
app_pid=
[ "$status" -eq 0 ] || fail "the program exited with $status"
grep -Eq '^window: [0-9]+ frames$' "$work/app.out" || fail "no frame count printed"
echo "PASS"
