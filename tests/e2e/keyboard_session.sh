# keyboard_session.sh - sourced by the keyboard's end-to-end scripts: a
# private X server (Xvfb on a display it picks itself), keyboard_probe in a
# real window on it, and ways to wait on what the probe prints.
#
# After start_session <probe> [frames [rate]]:
#   $window   the probe's X window     $root   the root window
#   lines     number of lines printed so far
#   wait_for PATTERN [AFTER]   waits until a line after line AFTER matches
#             PATTERN (an extended regex for the line without its frame
#             number) and prints that line's frame number
#   reports FROM               the T/R lines after line FROM, frame numbers
#             left out
#   await_probe_window         waits for a started probe's window and
#             focuses it (start_session does; for a probe started otherwise)
#   focus_probe / focus_root   move the input focus and wait for the probe
#             to see it
#   expect_taps_seen_once [XDOTOOL-KEY-OPTION...] -- NAME:CODE...
#             types each key with no delay between down and up and checks
#             that each was reported pressed once and released the frame
#             after; sets $taps_seen to the number of reports
# Exit 77 (skipped) without Xvfb. Everything started is ended by its pid.

# shellcheck source=x_server.sh
. "$(dirname "${BASH_SOURCE[0]}")/x_server.sh"

lines() { wc -l <"$work/probe.out"; }

wait_for() {
  local pattern=$1 after=${2:-0} found
  for _ in $(seq 400); do
    found=$(tail -n +"$((after + 1))" "$work/probe.out" |
            grep -m 1 -xE -- "[0-9]+ ($pattern)" || true)
    if [ -n "$found" ]; then
      echo "${found%% *}"
      return 0
    fi
    kill -0 "$probe_pid" 2>/dev/null || fail "the probe ended early"
    sleep 0.05
  done
  fail "no line '$pattern' from the probe"
}

reports() {
  tail -n +"$(($1 + 1))" "$work/probe.out" | grep -E '^[0-9]+ [TR] ' |
    cut -d ' ' -f 2- || true
}

# Lines of frame $1 (with their frame number), to show in a failure.
frame_lines() { grep -E "^$1 " "$work/probe.out" || true; }

start_session() {
  local probe=$1 frames=${2:-100000} rate=${3:-60}
  start_xvfb

  : >"$work/probe.out"
  "$probe" "$frames" "$rate" >"$work/probe.out" 2>"$work/probe.err" &
  probe_pid=$!
  await_probe_window
  root=$(xwininfo -root | awk '/Window id:/ {print $4}')
}

# Waits for the started probe ($probe_pid) to say ready, finds its window
# ($window) and gives it the focus: no window manager runs here, nothing
# moves the focus but xdotool.
await_probe_window() {
  for _ in $(seq 400); do
    grep -qx ready "$work/probe.out" && break
    kill -0 "$probe_pid" 2>/dev/null || fail "the probe ended early"
    sleep 0.05
  done
  window=$(timeout 20 xdotool search --sync --name '^Krondel$' | head -n 1)
  [ -n "$window" ] || fail "no window named Krondel"
  xdotool windowfocus --sync "$window"
  wait_for "active 1" >/dev/null
}

# Each prints the frame of the first update that saw the change.
focus_probe() {
  local from
  from=$(lines)
  xdotool windowfocus --sync "$window"
  wait_for "active 1" "$from"
}

focus_root() {
  local from
  from=$(lines)
  xdotool windowfocus "$root"
  wait_for "active 0" "$from"
}

# Each key is typed once the previous one was seen released, so the order
# of the reports is exact; down and up land within one frame, so only the
# keyboard's buffered data keeps the press.
expect_taps_seen_once() {
  local options=() expected=() pair name code from pressed released typed_from
  while [ "$1" != "--" ]; do options+=("$1"); shift; done
  shift
  typed_from=$(lines)
  for pair in "$@"; do
    name=${pair%%:*}
    code=${pair##*:}
    from=$(lines)
    xdotool key "${options[@]}" --delay 0 "$name"
    pressed=$(wait_for "T $code" "$from")
    released=$(wait_for "R $code" "$from")
    [ "$released" -eq $((pressed + 1)) ] ||
      fail "$name: pressed in frame $pressed, released in frame $released"
    expected+=("T $code" "R $code")
  done
  sleep 0.5  # some 30 more frames: a key reported twice would show by now
  local seen want
  seen=$(reports "$typed_from")
  want=$(printf '%s\n' "${expected[@]}")
  [ "$seen" = "$want" ] || fail "typed keys: expected
$want
seen
$seen"
  taps_seen=${#expected[@]}
}
