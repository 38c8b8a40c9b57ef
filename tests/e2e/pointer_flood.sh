#!/usr/bin/env bash
# Pointer moves behind a backlog of keys, faster than any mouse: 300,000
# XTest pointer moves over the window, then the close button, once alone
# and once behind 40,000 key events that fill the input lane. Coalescing a
# move must cost the same however full the lane is: behind the keys, the
# 60 fps probe's longest frame may be at most 300 ms longer, and the close
# may be honoured (WM_CLOSE handled) at most 300 ms later, than with the
# moves alone. What the moves alone cost is the host's reading of X's
# events, not the lane's.
# Usage: pointer_flood.sh <pump_probe> <x_events>. Exit 77 without Xvfb.
set -euo pipefail
probe=$1
x_events=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=pump_session.sh
. "$here/pump_session.sh"

# Sends $1 key events, then the moves, then the close button; sets longest
# (the longest frame, ms) and took (s from the close request to WM_CLOSE).
flood_then_close() {
  start_probe 60 5
  wait_for '^active 1$' >/dev/null
  [ "$1" -gt 0 ] && "$x_events" flood "$1" >/dev/null
  "$x_events" moves "$window" 300000 >/dev/null
  local sent closed
  sent=$("$x_events" close "$window")
  closed=$(wait_for '^close ' 10 | cut -d' ' -f2)
  wait_for '^destroyed ' >/dev/null
  longest=$(wait_for '^longest ' 10 | cut -d' ' -f2)
  stop_probe
  took=$(seconds_between "$sent" "$closed")
  echo "$1 keys, 300,000 moves: longest frame $longest ms, close honoured $took s after the request"
}

flood_then_close 0
alone_longest=$longest alone_took=$took
flood_then_close 40000
not_above "$longest" "$(awk -v a="$alone_longest" 'BEGIN { print a + 300 }')" ||
  fail "behind the keys a frame lasted $longest ms ($alone_longest ms without them)"
not_above "$took" "$(awk -v a="$alone_took" 'BEGIN { print a + 0.3 }')" ||
  fail "behind the keys the close came $took s after its request ($alone_took s without them)"
