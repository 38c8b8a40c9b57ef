#!/usr/bin/env bash
# The web build as a player meets it: builds the demo and the examples for
# the browser (scripts/web), serves the site on this machine and plays the
# demo in headless Chromium (play.py): a scripted run must sum up as the
# native build's does for the same number of frames, the page must refuse
# what it cannot play and say why, start with a clean console, show the
# arena, and keys sent through DevTools must move the paddle wherever in
# the page the player clicked; a small game outside the demo
# (tests/windows/game) must print the math bits every build prints.
# Prints the sizes of what a player downloads.
#
#   tests/web/run.sh NATIVE-BOUNCE [FRAMES]     (build folder: build/web,
#                                                or KR_WEB_DIR)
set -euo pipefail
cd "$(dirname "$0")/../.."
native=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
frames=${2:-600}
out=${KR_WEB_DIR:-build/web}
work=$(mktemp -d)
server=""
cleanup() {
  # The server dies of the signal: its status must not become the script's.
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# The native game's summary, headless, in a scratch cache.
expect=$(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY XDG_CACHE_HOME="$work/cache" \
           "$native" --frames "$frames" | grep -E '^bounce: [0-9]+ frames')
echo "web: native run: $expect"

KR_WEB_DIR=$out scripts/web --build-only
for f in bounce.wasm bounce.js; do
  printf 'web: %-12s %8d bytes, %8d gzipped\n' "$f" "$(stat -c %s "$out/$f")" \
    "$(gzip -9c "$out/$f" | wc -c)"
done

# The outside game in a page of its own, beside the demo's.
NODE_PATH=${NODE_PATH:-/usr/share/nodejs} \
  cmake --build "$out/cmake" --target web_game_bits >/dev/null
mkdir -p "$out/game"
cp "$out"/cmake/web_game_bits.{html,js,wasm} "$out/game/"

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$out" >"$work/http.log" 2>&1 &
server=$!
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/index.html')" \
    2>/dev/null && break
  sleep 0.1
done
python3 tests/web/play.py "http://127.0.0.1:$port/bounce.html" --frames "$frames" \
  --expect "$expect" --shots "$out/shots" \
  --math "http://127.0.0.1:$port/game/web_game_bits.html" \
  --math-expect tests/windows/game/math_bits.txt
