#!/usr/bin/env bash
# A held key's autorepeat must not hold up the close button: the probe game
# runs at 30 fps, a letter is held for 8 s with the server's autorepeat,
# then the close button is pressed as a window manager presses it; the
# window must be destroyed within 0.5 s, and the repeats must have reached
# the game (folded into their key down, not lost).
# Usage: autorepeat_close.sh <pump_probe> <x_events>. Exit 77 without Xvfb.
set -euo pipefail
probe=$1
x_events=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=pump_session.sh
. "$here/pump_session.sh"

start_probe 30
wait_for '^active 1$' >/dev/null
xdotool keydown a
sleep 8
sent=$("$x_events" close "$window")
destroyed=$(wait_for '^destroyed ' 10 | cut -d' ' -f2)
xdotool keyup a
stop_probe
took=$(seconds_between "$sent" "$destroyed")
echo "close honoured $took s after the request"
not_above "$took" 0.5 || fail "the window went $took s after the close button (more than 0.5 s)"
keys=$(grep -E '^keys ' "$work/probe.out" | tail -n 1 || true)
repeats=$(echo "${keys:-keys 0 0 0}" | cut -d' ' -f4)
[ "$repeats" -gt 50 ] || fail "only $repeats repeats reached the game in 8 s ($keys)"
echo "autorepeat then close: $keys"
