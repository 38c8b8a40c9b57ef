#!/usr/bin/env bash
# The web build as a player meets it: builds the demo and the examples for
# the browser (scripts/web), serves the site on this machine and plays the
# demo in headless Chromium (play.py): a scripted run must sum up as the
# native build's does for the same number of frames, the page must refuse
# what it cannot play and say why, start with a clean console, show the
# arena, and keys sent through DevTools must move the paddle wherever in
# the page the player clicked; a small game outside the demo
# (tests/windows/game), built with Krondel's folder added to its own
# (subdir_game), must print the math bits every build prints.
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

# The outside game in a page of its own, beside the demo's: a project that
# adds Krondel's folder to its own build (NODE_PATH left to the page's link).
libs=$(cd "${KR_WEB_LIBS_DIR:-build/web-libs}" && pwd)/prefix
env -u NODE_PATH emcmake cmake -S tests/web/subdir_game -B "$out/subdir-game" \
  -DCMAKE_BUILD_TYPE=Release -DKRONDEL_SOURCE="$PWD" -DKRONDEL_WEB_LIBS="$libs" \
  >"$out/subdir-game.log" 2>&1 || { cat "$out/subdir-game.log"; exit 1; }
env -u NODE_PATH cmake --build "$out/subdir-game" -j "${KR_JOBS:-$(nproc)}" \
  >"$out/subdir-game.log" 2>&1 || { cat "$out/subdir-game.log"; exit 1; }
mkdir -p "$out/game"
cp "$out"/subdir-game/game.{html,js,wasm} "$out/game/"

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
  --math "http://127.0.0.1:$port/game/game.html" \
  --math-expect tests/windows/game/math_bits.txt
