#!/usr/bin/env bash
# Floods of key events through XTest, faster than any keyboard:
#  1. taps of one key, each release a millisecond or less before the next
#     press: every release must reach the game as WM_KEYUP (none taken for
#     autorepeat and lost);
#  2. 40,000 events of ten keys, then the close button: the close must be
#     honoured (WM_CLOSE handled) within 3 s of the flood's end, and a few
#     frames later no key may read down (the flood's last taps may still
#     show in the frame right after).
# Usage: key_flood.sh <pump_probe> <x_events>. Exit 77 without Xvfb.
set -euo pipefail
probe=$1
x_events=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=pump_session.sh
. "$here/pump_session.sh"

# 1. 200 taps of a, each a press, its WM_CHAR and its release: 600
# messages, handled one a frame.
start_probe 500
wait_for '^active 1$' >/dev/null
"$x_events" flood 400 a >/dev/null
line=$(wait_for '^keys [0-9]+ 200 ' 30) ||
  fail "the releases did not all arrive: $(grep -E '^keys ' "$work/probe.out" | tail -n 1)"
[ "$line" = "keys 200 200 0" ] || fail "200 taps came as '$line'"
"$x_events" close "$window" >/dev/null
wait_for '^destroyed ' >/dev/null
stop_probe
echo "200 taps: $line"

# 2. The flood, then the close button.
start_probe 60 5
wait_for '^active 1$' >/dev/null
flooded=$("$x_events" flood 40000)
"$x_events" close "$window" >/dev/null
closed=$(wait_for '^close ' 10 | cut -d' ' -f2)
wait_for '^destroyed ' >/dev/null
stop_probe
took=$(seconds_between "$flooded" "$closed")
down=$(grep -E '^down ' "$work/probe.out" | tail -n 1 | cut -d' ' -f2)
echo "40,000 events: close honoured $took s after the flood, $down keys down"
not_above "$took" 3 || fail "the close came $took s after the flood (more than 3 s)"
[ "$down" = 0 ] || fail "$down keys read down after the flood"
