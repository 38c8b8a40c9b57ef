#!/usr/bin/env python3
"""Plays the web demo in headless Chromium, as a player would, over
WebDriver (chromium-driver) with the DevTools protocol behind it.

    play.py URL --frames N --expect SUMMARY --shots DIR
            --math MATH-URL --math-expect FILE

1. URL?frames=N: the autopilot plays N frames; the summary line the page
   puts into its title must match SUMMARY (the native build's for the same
   N) in frames and score. Its average frame time gives the page's rate.
2. URL: the title screen shows the arena (a screenshot, DIR/arena.png, with
   the arena's walls in it); Space, sent through DevTools, starts play;
   ArrowRight held through DevTools moves the paddle right, ArrowLeft back
   (screenshots DIR/arena.png, DIR/moved.png and DIR/back.png).
3. MATH-URL: a small game outside the demo starts, draws, saves a PNG and
   prints math bit patterns, which must be those of MATH-EXPECT (every
   other build prints them too).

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


def interactive_run(driver, url, shots):
    driver.go(url)
    wait_for("the game's window title",
             lambda: driver.js("return document.title;") == "Bounce - a Krondel demo"
             and "Krondel version" in driver.js("return document.getElementById('output').textContent;"),
             60)
    time.sleep(1.0)
    with open(os.path.join(shots, "title.png"), "wb") as f:
        f.write(driver.screenshot())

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
    key(driver, "ArrowRight", True)
    time.sleep(0.6)
    key(driver, "ArrowRight", False)
    time.sleep(0.3)
    moved = paddle_x(driver, shots, "moved.png")
    key(driver, "ArrowLeft", True)
    time.sleep(0.3)
    key(driver, "ArrowLeft", False)
    time.sleep(0.3)
    back = paddle_x(driver, shots, "back.png")
    print("web: paddle at x %.0f, after ArrowRight %.0f, after ArrowLeft %.0f (canvas pixels)" %
          (start, moved, back))
    if moved < start + 50:
        raise Failure("ArrowRight did not move the paddle right")
    if back > moved - 25:
        raise Failure("ArrowLeft did not move the paddle back")


def math_run(driver, url, expect_file):
    driver.go(url)
    output = lambda: driver.js("return document.getElementById('output').textContent;") or ""
    wait_for("the game's last line", lambda: "circle t" in output() or "ended" in output()
             or "exited" in output(), 60)
    lines = output().splitlines()
    if "saved game_texture.png" not in lines:
        raise Failure("the outside game did not save its PNG")
    got = lines[lines.index("saved game_texture.png") + 1:]
    got = [l for l in got if not l.startswith("The game has ended")]
    want = open(expect_file).read().splitlines()
    if got != want:
        raise Failure("math bits differ:\n  page:     %s\n  expected: %s" %
                      ("\n            ".join(got), "\n            ".join(want)))
    print("web: the outside game printed the %d lines of math bits every build prints" % len(want))


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("url")
    parser.add_argument("--frames", type=int, required=True)
    parser.add_argument("--expect", required=True, help="the native build's summary line")
    parser.add_argument("--shots", required=True, help="folder for the screenshots")
    parser.add_argument("--math", required=True, help="the outside game's page")
    parser.add_argument("--math-expect", required=True, help="the math bits it must print")
    a = parser.parse_args()
    os.makedirs(a.shots, exist_ok=True)

    profile = tempfile.mkdtemp(prefix="krondel-chromium-")
    args = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
            "--disable-background-networking", "--disable-component-update",
            "--disable-sync", "--no-first-run", "--user-data-dir=" + profile,
            "--window-size=1000,900"]
    if os.geteuid() == 0:
        args.append("--no-sandbox")  # Chromium refuses to run as root otherwise
    port = free_port()
    log = open(os.path.join(a.shots, "chromedriver.log"), "w")
    server = subprocess.Popen([shutil.which("chromedriver"), "--port=%d" % port],
                              stdout=log, stderr=subprocess.STDOUT)
    driver = Driver(port)
    try:
        wait_for("chromedriver", lambda: _ready(driver), 20)
        driver.start(args)
        scripted_run(driver, a.url, a.frames, a.expect)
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
    print("web: PASS")
    return 0


def _ready(driver):
    try:
        return driver.call("GET", "/status").get("ready")
    except Exception:
        return False


if __name__ == "__main__":
    sys.exit(main())
