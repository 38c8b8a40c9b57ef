#!/usr/bin/env bash
# Uses every archive of scripts/package as a user would, each unpacked into
# a fresh folder, with nothing of the build tree but the outside games'
# sources:
#
#   linux     the consumer project (tests/consumer) builds with find_package
#             and with pkg-config and runs without LD_LIBRARY_PATH; the
#             outside game (tests/windows/game) prints the math bits of
#             math_bits.txt; bin/bounce plays 600 frames headless
#   windows   per arch, in a fresh Wine prefix on a private X server:
#             bin/bounce.exe --frames 600 sums up (tests/windows/demo.sh);
#             the outside game builds with the zip's own toolchain file and
#             package and prints the math bits beside the zip's DLL
#   template  a game made by scripts/new-game builds against each archive
#             (Linux, both Windows zips, the web), as its README says, and
#             plays both of its states on Linux and under Wine
#   web       the outside game builds with emcmake, find_package and
#             krondel_add_web_page (tests/package/web_game); the demo site's
#             index links every page; in headless Chromium the site's demo
#             plays as the Linux archive's does, and the outside game prints
#             the math bits (tests/web/play.py)
#
# Usage: tests/package/run.sh [DIST]     (dist/ by default; scripts/test
#                                         runs scripts/package first)
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
dist=$(cd "${1:-dist}" && pwd)
version=$(sed -n 's/^project(Krondel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
bits=$root/tests/windows/game/math_bits.txt
frames=600
work=$(mktemp -d)
server=
xvfb_pid=
wineserver_pid=
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  if [ -n "$wineserver_pid" ]; then
    wineserver -k 2>/dev/null || true
    kill "$wineserver_pid" 2>/dev/null || true
    wait "$wineserver_pid" 2>/dev/null || true
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap "exit 130" INT TERM

fail() { echo "package: FAIL: $*"; exit 1; }

# unpack ARCHIVE FOLDER: the archive's one top folder, named as the archive.
unpack() {
  local archive=$dist/$1 into=$work/$2
  [ -f "$archive" ] || fail "no $1 in $dist (scripts/package makes it)"
  mkdir -p "$into"
  case $archive in
    *.zip) python3 -m zipfile -e "$archive" "$into" ;;
    *.tar.gz) tar -C "$into" -xzf "$archive" ;;
  esac
  local top=$into/$(basename "$1" | sed -E 's/\.(zip|tar\.gz)$//')
  [ -d "$top" ] || fail "$1 does not hold the folder $(basename "$top")"
  echo "$top"
}

# math_bits OUTPUT: the lines after the PNG's, as every build prints them.
math_bits() {
  local text=$work/bits.out
  tr -d '\r' <"$1" >"$text"
  grep -qx 'saved game_texture.png' "$text" || { cat "$text"; fail "the outside game saved no PNG"; }
  sed -n '/^saved game_texture.png$/,$p' "$text" | tail -n +2 | diff -u "$bits" - ||
    fail "the outside game's math bits differ"
}

# template_summary OUTPUT: the new game's summary of 120 frames, some in play.
template_summary() {
  local line
  line=$(tr -d '\r' <"$1" | grep -E '^space-race: 120 frames, [0-9]+ of them in play$') ||
    { cat "$1"; fail "the template game did not sum up 120 frames"; }
  [[ $line =~ ([0-9]+)\ of\ them ]] && [ "${BASH_REMATCH[1]}" -gt 0 ] ||
    fail "the template game never reached its play state"
  echo "package: $line"
}
scripts/new-game space-race "$work/template" >/dev/null

# ---- Linux ----
echo "== Krondel-$version-linux-x86_64.tar.gz =="
linux=$(unpack "Krondel-$version-linux-x86_64.tar.gz" linux)
tests/consumer/check.sh "$linux"
cmake -S tests/windows/game -B "$work/linux-game" -DCMAKE_PREFIX_PATH="$linux" >/dev/null
cmake --build "$work/linux-game" >/dev/null
mkdir -p "$work/run" "$work/cache"
(cd "$work/run" && env -u DISPLAY -u WAYLAND_DISPLAY -u LD_LIBRARY_PATH \
   "$work/linux-game/game") >"$work/game.out" || fail "the outside game failed on Linux"
math_bits "$work/game.out"
echo "package: the outside game printed the math bits"
summary=$(cd "$work/run" && env -u DISPLAY -u WAYLAND_DISPLAY -u LD_LIBRARY_PATH \
            XDG_CACHE_HOME="$work/cache" "$linux/bin/bounce" --frames "$frames" |
          grep -E "^bounce: $frames frames, [0-9.]+ ms average frame time, score [0-9]+$") ||
  fail "bin/bounce did not sum up $frames frames"
echo "package: $summary"
cmake -S "$work/template" -B "$work/linux-template" -DCMAKE_PREFIX_PATH="$linux" >/dev/null
cmake --build "$work/linux-template" >/dev/null
(cd "$work/run" && env -u DISPLAY -u WAYLAND_DISPLAY -u LD_LIBRARY_PATH \
   "$work/linux-template/space-race" --frames 120) >"$work/template.out" ||
  fail "the template game failed on Linux"
template_summary "$work/template.out"

# ---- Windows, in a fresh Wine prefix ----
export WINEPREFIX=$work/wine
export WINEARCH=win64   # runs the 32-bit programs as well
export WINEDEBUG=-all
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml=;winemenubuilder.exe=d"}
unset WAYLAND_DISPLAY
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" \
  2>"$work/xvfb.err" &
xvfb_pid=$!
for _ in $(seq 200); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
[ -s "$work/display" ] || { cat "$work/xvfb.err"; fail "Xvfb did not start"; }
export DISPLAY=":$(head -n 1 "$work/display")"
mkdir -p "$WINEPREFIX"
wineserver -f -p </dev/null >/dev/null 2>&1 &
wineserver_pid=$!
echo "== a fresh Wine prefix =="
wine wineboot -i >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD \
  /d 0 /f >/dev/null 2>&1
for arch in i686 x86_64; do
  echo "== Krondel-$version-windows-$arch.zip =="
  win=$(unpack "Krondel-$version-windows-$arch.zip" "win-$arch")
  for f in bin/Krondel.dll bin/bounce.exe lib/libKrondel.dll.a lib/Krondel.def README.txt \
           include/Krondel/Krondel.h lib/cmake/Krondel/KrondelConfig.cmake \
           "lib/cmake/Krondel/toolchains/mingw-$arch.cmake"; do
    [ -f "$win/$f" ] || fail "not in the zip: $f"
  done
  if "$arch-w64-mingw32-objdump" -h "$win/bin/Krondel.dll" | grep -q '\.debug'; then
    fail "Krondel.dll is not stripped"
  fi
  tests/windows/demo.sh wine "$win/bin/bounce.exe"
  cmake -S tests/windows/game -B "$work/win-game-$arch" -DCMAKE_BUILD_TYPE=Release \
    --toolchain "$win/lib/cmake/Krondel/toolchains/mingw-$arch.cmake" \
    -DCMAKE_PREFIX_PATH="$win" >/dev/null
  cmake --build "$work/win-game-$arch" >/dev/null
  cp "$work/win-game-$arch/game.exe" "$win/bin/"
  (cd "$work/run" && exec wine "$win/bin/game.exe") >"$work/game.out" 2>"$work/game.err" ||
    { cat "$work/game.err"; fail "the outside game failed under Wine ($arch)"; }
  math_bits "$work/game.out"
  echo "package: the outside game printed the math bits ($arch)"
  cmake -S "$work/template" -B "$work/win-template-$arch" -DCMAKE_BUILD_TYPE=Release \
    --toolchain "$win/lib/cmake/Krondel/toolchains/mingw-$arch.cmake" \
    -DCMAKE_PREFIX_PATH="$win" >/dev/null
  cmake --build "$work/win-template-$arch" >/dev/null
  [ -f "$work/win-template-$arch/Krondel.dll" ] ||
    fail "the template's Windows build put no Krondel.dll beside its game"
  (cd "$work/run" && exec wine "$work/win-template-$arch/space-race.exe" --frames 120) \
    >"$work/template.out" 2>"$work/template.err" ||
    { cat "$work/template.err"; fail "the template game failed under Wine ($arch)"; }
  template_summary "$work/template.out"
done

# ---- the web ----
echo "== Krondel-$version-web.tar.gz =="
web=$(unpack "Krondel-$version-web.tar.gz" web)
# NODE_PATH unset: the page's link finds Debian's node modules itself.
env -u NODE_PATH emcmake cmake -S tests/package/web_game -B "$work/web-game" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$web" -DCMAKE_FIND_ROOT_PATH="$web" \
  >"$work/web-game.log" 2>&1 || { cat "$work/web-game.log"; fail "the web game does not configure"; }
env -u NODE_PATH cmake --build "$work/web-game" >"$work/web-game.log" 2>&1 ||
  { cat "$work/web-game.log"; fail "the web game does not build"; }
for f in game.html game.js game.wasm; do
  [ -f "$work/web-game/$f" ] || fail "the web game's build made no $f"
done
grep -q '<title>Math bits &amp; more &lt;a Krondel game&gt;</title>' "$work/web-game/game.html" ||
  fail "game.html does not name the game"
env -u NODE_PATH emcmake cmake -S "$work/template" -B "$work/web-template" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$web" -DCMAKE_FIND_ROOT_PATH="$web" \
  >"$work/web-template.log" 2>&1 || { cat "$work/web-template.log"; fail "the template does not configure for the web"; }
env -u NODE_PATH cmake --build "$work/web-template" >"$work/web-template.log" 2>&1 ||
  { cat "$work/web-template.log"; fail "the template does not build for the web"; }
for f in space-race.html space-race.js space-race.wasm; do
  [ -f "$work/web-template/$f" ] || fail "the template's web build made no $f"
done
echo "package: the template game builds for the web"

echo "== Krondel-$version-web-demo.zip =="
site=$(unpack "Krondel-$version-web-demo.zip" site)
pages=$(sed -n 's/.*<a href="\([^"]*\)\.html".*/\1/p' "$site/index.html")
[ -n "$pages" ] || fail "the site's index links no page"
for page in $pages; do
  for f in "$page.html" "$page.js" "$page.wasm"; do
    [ -f "$site/$f" ] || fail "the site's index links $page.html, but $f is missing"
  done
done
# Every folder of examples/ with sources is a program, and so a page.
for example in examples/*/; do
  name=$(basename "$example")
  compgen -G "$example*.c" >/dev/null || compgen -G "$example*.cpp" >/dev/null ||
    continue
  grep -qx "$name" <<<"$pages" || fail "the site's index does not link $name.html"
done
echo "package: the site's index links" $pages

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$work" >"$work/http.log" 2>&1 &
server=$!
base=http://127.0.0.1:$port
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('$base/site/')" 2>/dev/null && break
  sleep 0.1
done
site_url=$base/site/$(basename "$site")
python3 tests/web/play.py "$site_url/bounce.html" --frames "$frames" --expect "$summary" \
  --shots "$work/shots" --math "$base/web-game/game.html" --math-expect "$bits" ||
  fail "the web archives in the browser"
echo "package: PASS"
