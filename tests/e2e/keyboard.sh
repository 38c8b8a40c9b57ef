#!/usr/bin/env bash
# The keyboard end to end: runs keyboard_probe in a real window on a private
# X server, types keys into it with xdotool and checks that the game saw
# each key pressed once and released once, however short the press; then
# holds a key, takes the focus away and checks that every key reads up.
# Usage: keyboard.sh <keyboard_probe>. Exit 77 (skipped) without Xvfb.
set -euo pipefail
probe=$1
. "$(dirname "$0")/keyboard_session.sh"
start_session "$probe"

# The keypad's separator (keycode 129) gets a symbol of its own, so that
# xdotool types that key and not the keypad's '.' (KP_Delete, keycode 91).
xmodmap -e "keycode 129 = KP_Separator"

# Each key is typed with no delay between down and up, so both land within
# one frame and only the keyboard's buffered data keeps the press. A key is
# typed once the previous one was seen released, so the expected order is
# exact. After the common keys come those SDL's scancodes confuse or lack:
# the separator and the keypad's '.', Tools (the Config key, Media Select
# on Windows; SDL calls it F13), Wake, and F16 (XF86Launch7 in X's keymap).
expect_taps_seen_once -- \
  a:1E Escape:01 space:39 Left:CB Next:D1 Delete:D3 KP_Enter:9C KP_Divide:B5 \
  KP_Separator:B3 KP_Delete:53 XF86Tools:ED XF86WakeUp:E3 XF86Launch7:67

# A key held while the window goes away reads released, and every key
# reads up while the window is inactive.
from=$(lines)
xdotool keydown b
wait_for "T 30" "$from" >/dev/null
held_from=$(lines)
xdotool windowunmap --sync "$window"
wait_for "active 0" "$held_from" >/dev/null
wait_for "R 30" "$held_from" >/dev/null
wait_for "down 0" "$held_from" >/dev/null
xdotool keyup b
sleep 0.5
after=$(tail -n +"$((held_from + 1))" "$work/probe.out" | grep -E '^[0-9]+ (T|down [1-9])' || true)
[ -z "$after" ] || fail "keys read down after the focus left: $after"

echo "keyboard end to end: $taps_seen reports for the typed keys, each press one frame long; focus loss read all keys up"
