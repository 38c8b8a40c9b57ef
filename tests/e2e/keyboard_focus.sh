#!/usr/bin/env bash
# The keyboard across focus changes, end to end: keyboard_probe in a real
# window on a private X server, keys from xdotool, the focus moved to the
# root window and back (no window manager runs). Checks that
#  - a tap made just before the focus leaves is not reported once the
#    window is active again;
#  - a key held across the focus loss and return reads pressed on the
#    first active sample, with X's autorepeat off and on;
#  - a key pressed while the window is inactive and held into activation
#    reads pressed on the first active sample.
# Usage: keyboard_focus.sh <keyboard_probe>. Exit 77 (skipped) without Xvfb.
set -euo pipefail
probe=$1
. "$(dirname "$0")/keyboard_session.sh"
command -v xset >/dev/null || { echo "xset is not installed"; exit 1; }
# 20 frames a second: a tap and the focus change that follows it at once
# land between the same two samples.
start_session "$probe" 100000 20

# Fails unless frame $2 has the line "T $1".
expect_trigger_in() {
  local code=$1 frame=$2 what=$3
  grep -qx "$frame T $code" "$work/probe.out" ||
    fail "$what: no T $code in frame $frame, the first active one:
$(frame_lines "$frame")"
}

for trial in 1 2 3; do
  from=$(lines)
  xdotool key --delay 0 a windowfocus "$root"
  wait_for "active 0" "$from" >/dev/null
  back=$(lines)
  focus_probe >/dev/null
  sleep 0.3
  late=$(reports "$back")
  [ -z "$late" ] || fail "tap before the focus loss (trial $trial) reported after it: $late"
done

for repeat in off on; do
  xset r "$repeat"
  from=$(lines)
  xdotool keydown a
  wait_for "T 1E" "$from" >/dev/null
  focus_root >/dev/null
  wait_for "R 1E" "$from" >/dev/null
  sleep 0.3
  active=$(focus_probe)
  expect_trigger_in 1E "$active" "key held across the focus change, autorepeat $repeat"
  from=$(lines)
  xdotool keyup a
  wait_for "R 1E" "$from" >/dev/null
done

focus_root >/dev/null
xdotool keydown b
sleep 0.3
active=$(focus_probe)
expect_trigger_in 30 "$active" "key pressed while inactive"
from=$(lines)
xdotool keyup b
wait_for "R 30" "$from" >/dev/null

echo "keyboard across focus changes: no stale tap; held keys pressed on the first active sample"
