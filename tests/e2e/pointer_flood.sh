#!/usr/bin/env bash
# Pointer moves faster than any mouse, alone and behind a backlog of keys:
# 300,000 XTest pointer moves over the window, then the close button, once
# alone and once behind 40,000 key events that fill the input lane. The
# pump must stay bounded however much X sends: in both runs the 60 fps
# probe's longest frame may last at most 100 ms, and the close must be
# honoured (WM_CLOSE handled) within 0.1 s of its request. A sanitizer
# build, several times slower, is held to the relative check instead:
# behind the keys a frame may last at most 300 ms longer, and the close
# come at most 0.3 s later, than with the moves alone. Merged as they
# are, the moves alone must leave the game the last one's position.
# Usage: pointer_flood.sh <pump_probe> <x_events> [absolute|relative].
# Exit 77 without Xvfb.
set -euo pipefail
probe=$1
x_events=$2
limits=${3:-absolute}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=pump_session.sh
. "$here/pump_session.sh"

# Sends $1 key events, then the moves, then the close button; sets longest
# (the longest frame, ms), took (s from the close request to WM_CLOSE) and
# pointer (the probe's last "pointer" line).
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
  pointer=$(grep -E '^pointer ' "$work/probe.out" | tail -n 1 || true)
  stop_probe
  took=$(seconds_between "$sent" "$closed")
  echo "$1 keys, 300,000 moves: longest frame $longest ms, close honoured $took s after the request"
}

flood_then_close 0
alone_longest=$longest alone_took=$took
# x_events' moves end 39 pixels right of and below the window's corner.
[ "$pointer" = "pointer 39 39" ] || fail "after the moves the game saw '${pointer:-no move}'"
flood_then_close 40000
if [ "$limits" = absolute ]; then
  for run in "0 $alone_longest $alone_took" "40000 $longest $took"; do
    read -r keys run_longest run_took <<<"$run"
    not_above "$run_longest" 100 ||
      fail "with $keys keys ahead of the moves a frame lasted $run_longest ms"
    not_above "$run_took" 0.1 ||
      fail "with $keys keys ahead of the moves the close came $run_took s after its request"
  done
else
  not_above "$longest" "$(awk -v a="$alone_longest" 'BEGIN { print a + 300 }')" ||
    fail "behind the keys a frame lasted $longest ms ($alone_longest ms without them)"
  not_above "$took" "$(awk -v a="$alone_took" 'BEGIN { print a + 0.3 }')" ||
    fail "behind the keys the close came $took s after its request ($alone_took s without them)"
fi
