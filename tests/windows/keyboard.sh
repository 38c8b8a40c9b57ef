#!/usr/bin/env bash
# The keyboard end to end under Wine: the Windows keyboard probe runs in a
# real window on the X server that $DISPLAY names; xdotool focuses it and
# types X key events, which reach the game through Wine's DirectInput. Each
# key must be seen pressed once and released in the next frame, however
# short the press; a key held while the window is unmapped reads released.
#
# Usage: keyboard.sh <wine loader> <probe.exe>. Exit 77 (skipped) without
# an X display or xdotool.
set -euo pipefail
wine=$1
probe=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
if [ -z "${DISPLAY:-}" ] || ! command -v xdotool >/dev/null; then
  echo "no X display or no xdotool: skipped"
  exit 77
fi

# The session's helpers (wait_for, lines, fail, cleanup) without its own X
# server: the probe runs under Wine on $DISPLAY, its "\r\n" lines made
# plain as they come.
. "$(dirname "$0")/../e2e/keyboard_session.sh"
: >"$work/probe.out"
(cd "$work" && exec "$wine" "$probe" 100000 60) \
  > >(stdbuf -oL tr -d '\r' >"$work/probe.out") 2>"$work/probe.err" &
probe_pid=$!
await_probe_window

# No shift key: Wine's DirectInput reports the right one as both shifts
# (DIK_LSHIFT and DIK_RSHIFT), which Windows does not.
expect_taps_seen_once --window "$window" -- \
  a:1E Escape:01 space:39 Return:1C Left:CB Next:D1 Delete:D3 KP_Enter:9C \
  KP_Divide:B5 F5:3F

# A key held while the window goes away reads released.
from=$(lines)
xdotool keydown --window "$window" b
wait_for "T 30" "$from" >/dev/null
held_from=$(lines)
xdotool windowunmap --sync "$window"
wait_for "active 0" "$held_from" >/dev/null
wait_for "R 30" "$held_from" >/dev/null
xdotool keyup b
echo "keyboard under Wine: $taps_seen reports for the typed keys, each press one frame long; a held key read released when the window went"
