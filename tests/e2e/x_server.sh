# x_server.sh - what the end-to-end scripts share (sourced, not run): a
# scratch folder ($work), a private X server started by start_xvfb (Xvfb on
# a display number it picks itself; exit 77, skipped, where Xvfb is not
# installed), and a clean-up that ends the probe ($probe_pid) and the server
# by their own pids. fail prints the probe's output ($work/probe.out).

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

# To standard error: a failure inside $(...) must still be seen.
fail() {
  {
    echo "FAIL: $*"
    echo "---- probe output ----"
    cat "$work/probe.out" 2>/dev/null || true
  } >&2
  exit 1
}

start_xvfb() {
  if ! command -v Xvfb >/dev/null; then
    echo "Xvfb is not installed: skipped"
    exit 77
  fi
  command -v xdotool >/dev/null || { echo "xdotool is not installed"; exit 1; }
  # Xvfb writes the display number it chose to fd 3.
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
}
