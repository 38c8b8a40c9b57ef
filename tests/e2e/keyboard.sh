#!/usr/bin/env bash
# The keyboard end to end: runs keyboard_probe in a real window on a private
# X server, types keys into it with xdotool and checks that the game saw
# each key pressed once and released once; then holds a key, takes the
# focus away and checks that every key reads up.
# Usage: keyboard.sh <keyboard_probe>. Exit 77 (skipped) without Xvfb.
set -euo pipefail
probe=$1

if ! command -v Xvfb >/dev/null; then
  echo "Xvfb is not installed: skipped"
  exit 77
fi
command -v xdotool >/dev/null || { echo "xdotool is not installed"; exit 1; }

work=$(mktemp -d)
xvfb_pid=
probe_pid=
cleanup() {
  [ -n "$probe_pid" ] && kill "$probe_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  echo "---- probe output ----"
  cat "$work/probe.out" || true
  exit 1
}

# Waits (up to 20 s) until the probe has printed a line matching $1 after
# line $2 of its output.
wait_for() {
  local pattern=$1 after=${2:-0}
  for _ in $(seq 400); do
    if tail -n +"$((after + 1))" "$work/probe.out" | grep -qx -- "$pattern"; then
      return 0
    fi
    kill -0 "$probe_pid" 2>/dev/null || fail "the probe ended early"
    sleep 0.05
  done
  fail "no line '$pattern' from the probe"
}

lines() { wc -l <"$work/probe.out"; }

# Xvfb picks a free display number itself and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" \
  2>"$work/xvfb.err" &
xvfb_pid=$!
for _ in $(seq 200); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
[ -s "$work/display" ] || { cat "$work/xvfb.err"; fail "Xvfb did not start"; }
export DISPLAY=":$(head -n 1 "$work/display")"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER

"$probe" 100000 >"$work/probe.out" 2>"$work/probe.err" &
probe_pid=$!
wait_for ready
window=$(timeout 20 xdotool search --sync --name '^Krondel$' | head -n 1)
[ -n "$window" ] || fail "no window named Krondel"
xdotool windowfocus --sync "$window"
wait_for "active 1"

# Each key is typed with no delay between down and up, so both land within
# one frame and only the keyboard's latch keeps the press. A key is typed
# once the previous one was seen released, so the expected order is exact.
typed_from=$(lines)
expected=()
for pair in a:1E Escape:01 space:39 Left:CB Next:D1 Delete:D3 KP_Enter:9C KP_Divide:B5; do
  name=${pair%%:*}
  code=${pair##*:}
  from=$(lines)
  xdotool key --delay 0 "$name"
  wait_for "R $code" "$from"
  expected+=("T $code" "R $code")
done
sleep 0.5  # some 30 more frames: a key reported twice would show by now
seen=$(tail -n +"$((typed_from + 1))" "$work/probe.out" | grep -E '^[TR] ' || true)
want=$(printf '%s\n' "${expected[@]}")
[ "$seen" = "$want" ] || fail "typed keys: expected
$want
seen
$seen"

# A key held while the focus goes elsewhere reads released, and every key
# reads up while the window is inactive.
xdotool keydown b
wait_for "T 30"
held_from=$(lines)
xdotool windowunmap --sync "$window"
wait_for "active 0" "$held_from"
wait_for "R 30" "$held_from"
wait_for "down 0" "$held_from"
xdotool keyup b
sleep 0.5
after=$(tail -n +"$((held_from + 1))" "$work/probe.out" | grep -E '^(T|down [1-9])' || true)
[ -z "$after" ] || fail "keys read down after the focus left: $after"

echo "keyboard end to end: ${#expected[@]} reports for the typed keys, focus loss read all keys up"
