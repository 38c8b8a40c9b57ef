#!/usr/bin/env python3
"""Plays the web demo in headless Chromium, as a player would, over
WebDriver (chromium-driver) with the DevTools protocol behind it.

    play.py URL --frames N --expect SUMMARY --shots DIR
            --math MATH-URL --math-expect FILE
    play.py --math MATH-URL --math-expect FILE   (the outside game alone)

URL is the demo's page (bounce.html), MATH-URL the outside game's.

1. URL?frames=N: the autopilot plays N frames; the summary line the page
   puts into its title must match SUMMARY (the native build's for the same
   N) in frames and score. Its average frame time gives the page's rate.
2. URL?frames=<not a whole positive number>: the page says it refuses and
   starts nothing. Without WebGL 2, or when the game cannot start (no
   context for its canvas), the page says why.
3. URL: the title screen shows the arena (a screenshot, DIR/arena.png, with
   the arena's walls in it) and the browser's console holds no warning or
   error; the canvas scales pixelated. Space, sent through DevTools, starts
   play; after a click on the page outside the canvas, ArrowRight held
   moves the paddle right; ArrowLeft, held while the page outside the
   canvas is clicked again, moves it back all the time it is held; the
   page's own blur lets go of a key held (screenshots in DIR).
4. MATH-URL: a small game outside the demo starts, draws, saves a PNG and
   prints math bit patterns, which must be those of MATH-EXPECT (every
   other build prints them too), with a clean console.

Standard library only; the browser is Debian's, with the flags a closed
machine needs. Exits 1 with a reason when a check fails.
"""
import argparse
import base64
import json
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.request
import zlib

SUMMARY = re.compile(r"^bounce: (\d+) frames, ([0-9.]+) ms average frame time, score (\d+)$")


class Failure(Exception):
    pass


# ---- WebDriver over HTTP ----------------------------------------------------

class Driver:
    def __init__(self, port):
        self.base = "http://127.0.0.1:%d" % port
        self.session = None

    def call(self, method, path, body=None):
        data = None if body is None else json.dumps(body).encode()
        req = urllib.request.Request(self.base + path, data=data, method=method,
                                     headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(req, timeout=120) as reply:
                return json.loads(reply.read() or b"{}").get("value")
        except urllib.error.HTTPError as e:
            raise Failure("WebDriver %s %s: %s" % (method, path, e.read()[:400]))

    def start(self, args):
        value = self.call("POST", "/session", {"capabilities": {"alwaysMatch": {
            "browserName": "chrome",
            "goog:chromeOptions": {"binary": shutil.which("chromium"), "args": args},
            "goog:loggingPrefs": {"browser": "ALL"},
        }}})
        self.session = value["sessionId"]

    def s(self, path):
        return "/session/%s%s" % (self.session, path)

    def go(self, url):
        self.call("POST", self.s("/url"), {"url": url})

    def js(self, script, *args):
        return self.call("POST", self.s("/execute/sync"), {"script": script, "args": list(args)})

    def cdp(self, command, params):
        return self.call("POST", self.s("/goog/cdp/execute"), {"cmd": command, "params": params})

    def console(self):
        """The browser console's entries since the last call."""
        return self.call("POST", self.s("/se/log"), {"type": "browser"}) or []

    def screenshot(self):
        return base64.b64decode(self.call("GET", self.s("/screenshot")))

    def quit(self):
        if self.session:
            try:
                self.call("DELETE", self.s(""))
            except Exception:
                pass


# DevTools key events: what the page hears as KeyboardEvent.code.
KEYS = {
    "Space": {"key": " ", "code": "Space", "windowsVirtualKeyCode": 32, "text": " "},
    "ArrowRight": {"key": "ArrowRight", "code": "ArrowRight", "windowsVirtualKeyCode": 39},
    "ArrowLeft": {"key": "ArrowLeft", "code": "ArrowLeft", "windowsVirtualKeyCode": 37},
}


def key(driver, name, down):
    params = dict(KEYS[name])
    if not down:
        params.pop("text", None)
    params["type"] = ("keyDown" if "text" in params else "rawKeyDown") if down else "keyUp"
    driver.cdp("Input.dispatchKeyEvent", params)


def tap(driver, name):
    key(driver, name, True)
    time.sleep(0.15)  # a few frames: the game samples once per frame
    key(driver, name, False)


# ---- PNG, just enough for Chromium's screenshots ---------------------------

def decode_png(data):
    """Returns (width, height, rows of (r, g, b) tuples)."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise Failure("screenshot is not a PNG")
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length = int.from_bytes(data[pos:pos + 4], "big")
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height = int.from_bytes(body[0:4], "big"), int.from_bytes(body[4:8], "big")
            depth, colour, interlace = body[8], body[9], body[12]
            if depth != 8 or colour not in (2, 6) or interlace:
                raise Failure("screenshot PNG of a kind not read here")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        prev = line
    return width, height, rows


def near(pixel, colour, tolerance):
    return all(abs(p - c) <= tolerance for p, c in zip(pixel, colour))


WALL = (0x3D, 0xE8, 0xFF)    # the walls' inner edge
PADDLE = (0x4D, 0xFF, 0xC3)  # the paddle's light top


def canvas_box(driver):
    r = driver.js("const r = document.getElementById('canvas').getBoundingClientRect();"
                  "return [r.left, r.top, r.width, r.height, window.devicePixelRatio];")
    return [int(round(v * r[4])) for v in r[:4]]


def count(rows, box, colour, tolerance, top=0.0):
    left, upper, w, h = box
    hits = []
    for y in range(upper + int(h * top), upper + h):
        for x in range(left, left + w, 2):
            if near(rows[y][x], colour, tolerance):
                hits.append(x - left)
    return hits


def paddle_x(driver, shots, name):
    png = driver.screenshot()
    with open(os.path.join(shots, name), "wb") as f:
        f.write(png)
    _, _, rows = decode_png(png)
    hits = count(rows, canvas_box(driver), PADDLE, 40, top=0.75)
    if len(hits) < 10:
        raise Failure("no paddle in %s" % name)
    return sum(hits) / len(hits)


def wait_for(what, check, seconds):
    end = time.time() + seconds
    while time.time() < end:
        value = check()
        if value:
            return value
        time.sleep(0.2)
    raise Failure("timed out waiting for " + what)


def output(driver):
    return driver.js("return document.getElementById('output').textContent;") or ""


def status(driver):
    """The page's own message on why the game is not playing, or None."""
    return driver.js("const s = document.getElementById('status');"
                     "return s.hidden ? null : s.textContent;")


def complaints(entries):
    """What the browser itself warned of, and what the page reported as an
    error; not the game's output (console.log, and console.warn for its
    standard error)."""
    bad = []
    for e in entries:
        level, message = e.get("level", ""), e.get("message", "")
        from_page = e.get("source") == "console-api"
        if level == "SEVERE" or (level == "WARNING" and not from_page):
            bad.append("%s %s: %s" % (level, e.get("source", "?"), message))
    return bad


def click_outside_canvas(driver):
    """A click on the page beside the canvas: the canvas loses the focus,
    the page keeps it."""
    box = driver.js("const r = document.getElementById('canvas').getBoundingClientRect();"
                    "return [r.left, r.top];")
    x, y = max(2, box[0] - 8), max(2, box[1] / 2)
    if box[0] < 10:
        x, y = 4, 4
    for kind in ("mousePressed", "mouseReleased"):
        driver.cdp("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y,
                                                "button": "left", "clickCount": 1})
    if driver.js("return document.activeElement === document.getElementById('canvas');"):
        raise Failure("the click outside the canvas left the focus on it")
    if not driver.js("return document.hasFocus();"):
        raise Failure("the page lost the focus to a click on itself")


# ---- the checks ---------------------------------------------------------------

def scripted_run(driver, url, frames, expect):
    driver.go("%s?frames=%d" % (url, frames))
    title = wait_for("the summary in the title",
                     lambda: SUMMARY.match(driver.js("return document.title;") or ""),
                     60 + frames / 10)
    got, want = title.group(0), SUMMARY.match(expect)
    print("web: page:   " + got)
    print("web: native: " + expect)
    if not want:
        raise Failure("the native summary is not a summary: " + expect)
    if (title.group(1), title.group(3)) != (want.group(1), want.group(3)):
        raise Failure("the page played another game than the native build")
    ms = float(title.group(2))
    print("web: the page held %.1f fps (%.2f ms a frame over %s frames)" %
          (1000.0 / ms, ms, title.group(1)))
    if ms < 16.0:
        raise Failure("frames shorter than the 60 fps cap")


# The page's refusals: ?frames= that is not a whole positive number, and a
# browser or a canvas without WebGL 2. (case, query, script run before the
# page, what the page's message must say, whether the game itself starts)
NO_WEBGL2 = ("const get = HTMLCanvasElement.prototype.getContext;"
             "HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {"
             "  return kind === 'webgl2' && (%s) ? null : get.call(this, kind, ...rest); };")
REFUSALS = [
    ("?frames=abc", "?frames=abc", None, "?frames= takes a whole positive number", False),
    ("?frames=0", "?frames=0", None, "?frames= takes a whole positive number", False),
    ("?frames=-5", "?frames=-5", None, "?frames= takes a whole positive number", False),
    ("?frames=12x", "?frames=12x", None, "?frames= takes a whole positive number", False),
    ("?frames=", "?frames=", None, "?frames= takes a whole positive number", False),
    ("no WebGL 2", "", NO_WEBGL2 % "true", "no WebGL 2", False),
    ("no context", "", NO_WEBGL2 % "this.id === 'canvas'", "exit code", True),
]


def refusals(driver, url):
    for case, query, before, says, started in REFUSALS:
        script = None
        if before:
            script = driver.cdp("Page.addScriptToEvaluateOnNewDocument",
                                {"source": before})["identifier"]
        try:
            driver.go(url + query)
            message = wait_for("the page's message for " + case, lambda: status(driver), 30)
            time.sleep(0.3)
            if says not in message:
                raise Failure("for %s the page says %r" % (case, message))
            ran = "Krondel version" in output(driver)
            if ran != started:
                raise Failure("for %s the game %s" % (case, "started" if ran else "did not start"))
        finally:
            if script:
                driver.cdp("Page.removeScriptToEvaluateOnNewDocument", {"identifier": script})
        print("web: %-12s the page says: %s" % (case, message.splitlines()[0]))
    driver.console()


def interactive_run(driver, url, shots):
    driver.go(url)
    wait_for("the game's banner", lambda: "Krondel version" in output(driver), 60)
    time.sleep(1.0)
    with open(os.path.join(shots, "title.png"), "wb") as f:
        f.write(driver.screenshot())
    bad = complaints(driver.console())
    if bad:
        raise Failure("the console at start-up:\n  " + "\n  ".join(bad))
    print("web: the console is clean at start-up")
    rendering = driver.js("return getComputedStyle(document.getElementById('canvas')).imageRendering;")
    if rendering != "pixelated":
        raise Failure("the canvas scales with image-rendering %r" % rendering)

    # A player clicks into the page, then plays with the keyboard.
    box = canvas_box(driver)
    for kind in ("mousePressed", "mouseReleased"):
        driver.cdp("Input.dispatchMouseEvent", {"type": kind, "x": box[0] + 10, "y": box[1] + 10,
                                                "button": "left", "clickCount": 1})
    tap(driver, "Space")
    time.sleep(0.6)
    start = paddle_x(driver, shots, "arena.png")
    # The play field unshaded: the walls' bright inner edges all round.
    _, _, rows = decode_png(open(os.path.join(shots, "arena.png"), "rb").read())
    walls = count(rows, box, WALL, 40)
    print("web: arena screenshot %s: %d wall pixels" % (os.path.join(shots, "arena.png"), len(walls)))
    if len(walls) < 200:
        raise Failure("the screenshot shows no arena")
    # The keys are the page's, wherever in it the player clicked last.
    click_outside_canvas(driver)
    key(driver, "ArrowRight", True)
    time.sleep(0.6)
    key(driver, "ArrowRight", False)
    time.sleep(0.3)
    moved = paddle_x(driver, shots, "moved.png")
    # A click outside the canvas while a key is held leaves it held.
    key(driver, "ArrowLeft", True)
    time.sleep(0.15)
    click_outside_canvas(driver)
    held = paddle_x(driver, shots, "held.png")
    time.sleep(0.4)
    key(driver, "ArrowLeft", False)
    time.sleep(0.3)
    back = paddle_x(driver, shots, "back.png")
    print("web: paddle at x %.0f, after ArrowRight %.0f; ArrowLeft held: %.0f at the click, "
          "%.0f after (canvas pixels)" % (start, moved, held, back))
    if moved < start + 50:
        raise Failure("ArrowRight did not move the paddle right")
    if held > moved - 5:
        raise Failure("ArrowLeft did not move the paddle back")
    if back > held - 25:
        raise Failure("the paddle stopped when the page outside the canvas was clicked "
                      "with ArrowLeft held")

    # The document's own blur is the window's deactivation: the keys held
    # are let go, though the player still holds ArrowRight.
    key(driver, "ArrowRight", True)
    time.sleep(0.2)
    driver.js("window.dispatchEvent(new FocusEvent('blur'));")
    time.sleep(0.2)
    blurred = paddle_x(driver, shots, "blurred.png")
    time.sleep(0.4)
    after = paddle_x(driver, shots, "after-blur.png")
    driver.js("window.dispatchEvent(new FocusEvent('focus'));")
    key(driver, "ArrowRight", False)
    print("web: ArrowRight held through the page's blur: paddle at x %.0f, then %.0f" %
          (blurred, after))
    if blurred < back + 5:
        raise Failure("ArrowRight did not move the paddle before the page's blur")
    if abs(after - blurred) > 3:
        raise Failure("the page's blur did not let go of ArrowRight")


def math_run(driver, url, expect_file):
    driver.console()
    driver.go(url)
    wait_for("the game's last line", lambda: "circle t" in output(driver)
             or "ended" in output(driver) or status(driver), 60)
    if status(driver):
        raise Failure("the outside game's page says: " + status(driver))
    lines = output(driver).splitlines()
    if "saved game_texture.png" not in lines:
        raise Failure("the outside game did not save its PNG")
    got = lines[lines.index("saved game_texture.png") + 1:]
    got = [l for l in got if not l.startswith("The game has ended")]
    want = open(expect_file).read().splitlines()
    if got != want:
        raise Failure("math bits differ:\n  page:     %s\n  expected: %s" %
                      ("\n            ".join(got), "\n            ".join(want)))
    bad = complaints(driver.console())
    if bad:
        raise Failure("the console of the outside game's page:\n  " + "\n  ".join(bad))
    print("web: the outside game printed the %d lines of math bits every build prints" % len(want))


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("url", nargs="?", help="the demo's page")
    parser.add_argument("--frames", type=int)
    parser.add_argument("--expect", help="the native build's summary line")
    parser.add_argument("--shots", help="folder for the screenshots (and the driver's log)")
    parser.add_argument("--math", required=True, help="the outside game's page")
    parser.add_argument("--math-expect", required=True, help="the math bits it must print")
    a = parser.parse_args()
    if a.url and not (a.frames and a.expect and a.shots):
        parser.error("the demo's page needs --frames, --expect and --shots")
    logs = a.shots or tempfile.mkdtemp(prefix="krondel-play-")
    os.makedirs(logs, exist_ok=True)

    profile = tempfile.mkdtemp(prefix="krondel-chromium-")
    args = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
            "--disable-background-networking", "--disable-component-update",
            "--disable-sync", "--no-first-run", "--user-data-dir=" + profile,
            "--window-size=1000,900"]
    if os.geteuid() == 0:
        args.append("--no-sandbox")  # Chromium refuses to run as root otherwise
    port = free_port()
    log = open(os.path.join(logs, "chromedriver.log"), "w")
    server = subprocess.Popen([shutil.which("chromedriver"), "--port=%d" % port],
                              stdout=log, stderr=subprocess.STDOUT)
    driver = Driver(port)
    try:
        wait_for("chromedriver", lambda: _ready(driver), 20)
        driver.start(args)
        if a.url:
            scripted_run(driver, a.url, a.frames, a.expect)
            refusals(driver, a.url)
            interactive_run(driver, a.url, a.shots)
        math_run(driver, a.math, a.math_expect)
    except Failure as e:
        print("web: FAIL: %s" % e)
        try:
            print("web: the page printed:\n" +
                  driver.js("return document.getElementById('output').textContent;"))
        except Exception:
            pass
        return 1
    finally:
        driver.quit()
        server.terminate()
        try:
            server.wait(10)
        except subprocess.TimeoutExpired:
            server.kill()
        log.close()
        shutil.rmtree(profile, ignore_errors=True)
        if not a.shots:
            shutil.rmtree(logs, ignore_errors=True)
    print("web: PASS")
    return 0


def _ready(driver):
    try:
        return driver.call("GET", "/status").get("ready")
    except Exception:
        return False


if __name__ == "__main__":
    sys.exit(main())
