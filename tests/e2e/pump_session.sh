# pump_session.sh - what the message pump's end-to-end tests share (sourced,
# not run): a private X server, the probe game in a window of it, and
# waiting for the probe's lines. The caller sets probe and x_events (the
# programs) before sourcing. Exit 77 (skipped) without Xvfb.

# shellcheck source=x_server.sh
. "$(dirname "${BASH_SOURCE[0]}")/x_server.sh"
start_xvfb

# Waits up to $2 seconds (default 20) for a probe line matching the
# extended regular expression $1, and prints the first such line.
wait_for() {
  local pattern=$1 limit=${2:-20} line
  local tries=$((limit * 20))
  for _ in $(seq "$tries"); do
    line=$(grep -E -m 1 -- "$pattern" "$work/probe.out" || true)
    if [ -n "$line" ]; then
      echo "$line"
      return 0
    fi
    kill -0 "$probe_pid" 2>/dev/null || fail "the probe ended early (waiting for '$pattern')"
    sleep 0.05
  done
  fail "no line '$pattern' from the probe within $limit s"
}

# Starts the probe at $1 frames per second, lingering $2 frames after the
# close (default 0), and gives its window the focus; sets window (the X
# window id).
start_probe() {
  "$probe" "$1" 120 "${2:-0}" >"$work/probe.out" 2>"$work/probe.err" &
  probe_pid=$!
  wait_for '^ready$' >/dev/null
  window=$(timeout 20 xdotool search --sync --name '^Krondel$' | head -n 1)
  [ -n "$window" ] || fail "no window named Krondel"
  xdotool windowfocus --sync "$window"
}

# Ends the probe that start_probe started, once it has ended its loop.
stop_probe() {
  for _ in $(seq 100); do
    kill -0 "$probe_pid" 2>/dev/null || break
    sleep 0.05
  done
  kill "$probe_pid" 2>/dev/null || true
  wait "$probe_pid" 2>/dev/null || true
  probe_pid=
}

# Seconds from $1 to $2 (times as x_events and the probe print them).
seconds_between() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }
# True when $1 <= $2.
not_above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a <= b) }'; }
