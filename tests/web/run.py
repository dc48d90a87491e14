#!/usr/bin/python3
"""The browser build in headless Chromium as a phone (412x915 at a device pixel ratio of 2.625, with
touch): the board comes up at the device's pixels and looks as the desktop's picture of the seed, a
touch on Draw draws and starts the sound, a drag pairs two cards (with a second finger down too), the
canvas follows a turn to landscape and back, a link opens in a new tab, a share reaches the browser's share
sheet (or a download and the clipboard), a reload restores the board, with the network off too, the game
hears the browser go online and offline, a killed tab keeps its last move, a Japanese browser gets its
face, a new version takes over at the next start, and the page reports no errors. A failed check prints
what the page said.

Usage: run.py [--root build-web] [--shot out.png]. Serves a copy of the page with this folder's scripts
beside it; exits non-zero on the first failure.
"""
import argparse
import base64
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
PHONE = dict(width=412, height=915, deviceScaleFactor=2.625, mobile=True)
BOARD = 2  # the board's scene number in the dump


def serve(folder):
    proc = subprocess.Popen(["/usr/bin/python3", os.path.join(REPO, "tools/web/serve.py"), "--root", folder,
                             "--port", "0", "--quiet"], stdout=subprocess.PIPE, text=True)
    line = proc.stdout.readline()
    port = int(line.rsplit(":", 1)[1].split("/")[0])
    return proc, port


WHERE = """(function (name) {
  var s = Module.ccall('kelbrin_web_where', 'string', ['string'], [name]);
  if (!s) return null;
  var c = document.getElementById('canvas'), r = c.getBoundingClientRect(), k = r.width / c.width;
  var p = s.split(' ').map(Number);
  return [r.left + p[0] * k, r.top + p[1] * k];
})(%s)"""
# Mean difference of two pictures per channel (0..255) after scaling both to one small size, and the share
# of pixels that differ by more than a quarter, measured in the page.
COMPARE = """(async function (a, b) {
  async function pixels(src) {
    var img = new Image();
    img.src = src;
    await img.decode();
    var c = new OffscreenCanvas(270, 600), g = c.getContext('2d');
    g.drawImage(img, 0, 0, c.width, c.height);
    return g.getImageData(0, 0, c.width, c.height).data;
  }
  var p = await pixels(a), q = await pixels(b), sum = 0, far = 0;
  for (var i = 0; i < p.length; i += 4) {
    var d = 0;
    for (var k = 0; k < 3; ++k) d = Math.max(d, Math.abs(p[i + k] - q[i + k]));
    sum += (Math.abs(p[i] - q[i]) + Math.abs(p[i + 1] - q[i + 1]) + Math.abs(p[i + 2] - q[i + 2])) / 3;
    if (d > 64) ++far;
  }
  return [sum / (p.length / 4), far / (p.length / 4)];
})(%s, %s)"""
DUMP = "(Module._kelbrin_web_dump(), JSON.parse(document.getElementById('dump').textContent))"
READY = "typeof Module !== 'undefined' && Module.calledRun === true"


class Phone:
    """The page in Chromium as a phone, with real touches."""

    def __init__(self, page):
        self.page = page
        self.attach()

    def attach(self):
        """The phone's domains and metrics on the page's target (again after its renderer is gone)."""
        page = self.page
        page.send("Runtime.enable")
        page.send("Page.enable")
        page.send("Log.enable")
        page.send("Network.enable")
        page.send("Emulation.setDeviceMetricsOverride", **PHONE)
        page.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def open(self, url, timeout):
        self.page.navigate(url)
        return self.page.wait_for(READY, timeout)

    def dump(self):
        return self.page.evaluate(DUMP)

    def board(self, timeout):
        """The dump once the board takes input (the title gone, nothing moving); None after `timeout`."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline and not self.page.aborted():
            if self.page.evaluate(READY):
                d = self.dump()
                if d.get("SceneDiv") == BOARD and d.get("MovingCount") == 0 and d.get("IsStartEnd"):
                    return d
            time.sleep(0.25)
        return None

    def where(self, name):
        return self.page.evaluate(WHERE % json.dumps(name))

    def touch(self, kind, point=None, others=()):
        """A touch event of finger 0 at `point`, with fingers 1, 2... held at `others`."""
        points = [{"x": point[0], "y": point[1], "id": 0}] if point else []
        points += [{"x": p[0], "y": p[1], "id": i + 1} for i, p in enumerate(others)]
        self.page.send("Input.dispatchTouchEvent", type=kind, touchPoints=points)
        time.sleep(1 / 30)  # a frame or two between touch events

    def orient(self, landscape):
        w, h = PHONE["width"], PHONE["height"]
        metrics = dict(PHONE, width=h, height=w) if landscape else PHONE
        self.page.send("Emulation.setDeviceMetricsOverride", **metrics, screenOrientation={
            "type": "landscapePrimary" if landscape else "portraitPrimary", "angle": 90 if landscape else 0})

    def tap(self, point):
        self.touch("touchStart", point)
        self.touch("touchEnd")

    def drag(self, a, b, steps=8):
        self.touch("touchStart", a)
        for i in range(1, steps + 1):
            self.touch("touchMove", [a[0] + (b[0] - a[0]) * i / steps, a[1] + (b[1] - a[1]) * i / steps])
        self.touch("touchEnd")

    def settle(self, timeout=5):
        """Waits until nothing moves and the last write has reached the browser's storage: all three
        hold for 0.3 s (the frames after an input may not have taken it yet)."""
        deadline = time.monotonic() + timeout
        since = None
        while time.monotonic() < deadline:
            d = self.dump()
            ok = (d.get("MovingCount") == 0 and d.get("SaveQue", 0) in (0, [], None)
                  and self.page.evaluate("!!(Module.kelbrinStored && Module.kelbrinStored())"))
            now = time.monotonic()
            if not ok:
                since = None
            elif since is None:
                since = now
            elif now - since >= 0.3:
                return
            time.sleep(0.05)


RANKS = {"a": 1, "j": 11, "q": 12, "k": 13}


def rank(card_id):
    r = card_id.split("_", 1)[1].lower()
    return RANKS.get(r) or int(r)


def free_pair(dump):
    """Two uncovered pyramid cards that add up to 13 (the bottom row is uncovered at the start)."""
    bottom = [c for c in dump["LayoutCards"][-7:] if not c.get("IsRemoved")]
    for i, a in enumerate(bottom):
        for b in bottom[i + 1:]:
            if rank(a["ID"]) + rank(b["ID"]) == 13:
                return a["ID"], b["ID"]
    return None


def board_key(d):
    """What a restored board must give back."""
    removed = sorted(c["ID"] for c in d["LayoutCards"] if c.get("IsRemoved"))
    return {k: d.get(k) for k in ("Score", "StockCount", "DeckOpenCardID", "AltDeckOpenCardID", "DrawCountDeal")} | {
        "removed": removed}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", default=os.path.join(REPO, "build-web"))
    ap.add_argument("--shot", help="write the board as the phone shows it to this PNG")
    ap.add_argument("--timeout", type=float, default=60)
    ap.add_argument("--desktop", default=os.path.join(REPO, "build/kelbrin"),
                    help="the desktop binary whose headless picture the page's is compared with")
    a = ap.parse_args()

    site = tempfile.mkdtemp(prefix="kelbrin-web-")
    failures = []
    server = browser = page = None
    t0 = time.monotonic()

    shown = {}  # per page, how many of its events a failure has printed

    def check(ok, what):
        print(f"web test: {'ok  ' if ok else 'FAIL'} {what}", flush=True)
        if not ok:
            failures.append(what)
            if page is not None:  # what the page said since the last failure
                since = shown.get(id(page), 0)
                lines = page.console(since)
                shown[id(page)] = len(page.events)
                for line in lines[-40:]:
                    print(f"    page: {line[:400]}", flush=True)
        return ok

    try:
        for f in os.listdir(a.root):  # the page's files, not the build's folders
            if os.path.isfile(os.path.join(a.root, f)):
                shutil.copy(os.path.join(a.root, f), site)
        for d in ("icons", "cjk"):
            shutil.copytree(os.path.join(a.root, d), os.path.join(site, d))
        for f in os.listdir(HERE):
            if f.endswith(".script"):
                shutil.copy(os.path.join(HERE, f), site)
        # The desktop's picture of the same seed and moment, when its binary is there.
        desktop_png = None
        if os.path.exists(a.desktop):
            run = os.path.join(site, "desktop")
            os.makedirs(os.path.join(run, "data"))
            w, h = round(PHONE["width"] * PHONE["deviceScaleFactor"]), round(PHONE["height"] * PHONE["deviceScaleFactor"])
            with open(os.path.join(run, "shot.script"), "w") as f:
                f.write(f"wait 5\nscreenshot {site}/desktop.png\nquit\n")
            env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", SDL_FRAMEBUFFER_ACCELERATION="0",
                       XDG_DATA_HOME=os.path.join(run, "xdg"))
            subprocess.run([a.desktop, "--headless", "--size", f"{w}x{h}", "--seed", "7", "--data-dir",
                            os.path.join(run, "data"), "--script", os.path.join(run, "shot.script")], env=env,
                           check=True, timeout=60)
            shutil.rmtree(run)
            desktop_png = os.path.join(site, "desktop.png")
        else:
            print(f"web test: no desktop binary at {a.desktop}: the picture is not compared")
        server, port = serve(site)
        base = f"http://127.0.0.1:{port}/index.html"
        browser = cdp.Browser()
        page = browser.page()
        phone = Phone(page)

        # A script from the address runs and its dump lands in the page.
        phone.open(f"{base}#script=board.script&seed=7", a.timeout)
        count = page.wait_for("document.getElementById('dump') && document.getElementById('dump').dataset.count",
                              a.timeout)
        first = json.loads(page.evaluate("document.getElementById('dump').textContent")) if count else {}
        check(first.get("SceneDiv") == BOARD and len(first.get("LayoutCards") or []) == 28,
              "the board comes up and the script's dump shows it")
        size = page.evaluate("[document.getElementById('canvas').width, document.getElementById('canvas').height]")
        want = [round(PHONE["width"] * PHONE["deviceScaleFactor"]), round(PHONE["height"] * PHONE["deviceScaleFactor"])]
        check(size and abs(size[0] - want[0]) <= 1 and abs(size[1] - want[1]) <= 1,
              f"the canvas has the device's pixels ({size}, want {want})")
        shot = page.send("Page.captureScreenshot", format="png")["data"]
        if a.shot:  # at 540 pixels across, as the README's pictures
            clip = dict(x=0, y=0, width=PHONE["width"], height=PHONE["height"], scale=540 / PHONE["width"] / PHONE["deviceScaleFactor"])
            small = page.send("Page.captureScreenshot", format="png", clip=clip)["data"]
            with open(a.shot, "wb") as f:
                f.write(base64.b64decode(small))
        if desktop_png:
            mean, far = page.evaluate(COMPARE % (json.dumps("desktop.png"), json.dumps("data:image/png;base64," + shot)))
            check(mean < 4 and far < 0.01,
                  f"the board looks as the desktop's headless picture of the seed (mean difference {mean:.2f}, "
                  f"{far * 100:.2f} % of pixels far off)")

        before = phone.board(a.timeout) or {}
        draw = phone.where("DrawButton")
        if check(bool(draw), "the Draw button is on the canvas"):
            phone.tap(draw)
            phone.settle()
            after = phone.dump()
            check(after.get("StockCount") == before.get("StockCount", 0) - 1 and after.get("DrawCountDeal") == 1,
                  f"a touch on Draw draws (stock {before.get('StockCount')} -> {after.get('StockCount')})")
            audio = page.evaluate("Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'")
            check(audio == "running", f"the sound plays after the first touch (audio {audio})")

        pair = free_pair(phone.dump())
        if check(bool(pair), "the deal has an uncovered pair to drag"):
            p, q = phone.where(pair[0]), phone.where(pair[1])
            phone.drag(p, q)
            phone.settle()
            d = phone.dump()
            gone = {c["ID"] for c in d["LayoutCards"] if c.get("IsRemoved")}
            check(set(pair) <= gone, f"a drag of {pair[0]} onto {pair[1]} pairs them")
        # A second finger resting on the table while the first drags: the drag still pairs.
        pair = free_pair(phone.dump())
        if pair:
            p, q = phone.where(pair[0]), phone.where(pair[1])
            rest = [PHONE["width"] * 0.5, PHONE["height"] * 0.12]
            phone.touch("touchStart", p)
            phone.touch("touchMove", p, [rest])
            for i in range(1, 9):
                phone.touch("touchMove", [p[0] + (q[0] - p[0]) * i / 8, p[1] + (q[1] - p[1]) * i / 8], [rest])
            phone.touch("touchEnd", None, [rest])
            phone.touch("touchEnd")
            phone.settle()
            gone = {c["ID"] for c in phone.dump()["LayoutCards"] if c.get("IsRemoved")}
            check(set(pair) <= gone, f"a drag of {pair[0]} onto {pair[1]} with a second finger down pairs them")

        # Turned to landscape and back: the canvas follows at the device's pixels and the board fits it.
        for landscape in (True, False):
            phone.orient(landscape)
            want = [round(PHONE["height" if landscape else "width"] * PHONE["deviceScaleFactor"]),
                    round(PHONE["width" if landscape else "height"] * PHONE["deviceScaleFactor"])]
            size = page.wait_for("(function (c) { var s = [c.width, c.height]; return Math.abs(s[0] - %d) <= 1 && "
                                 "Math.abs(s[1] - %d) <= 1 ? s : null; })(document.getElementById('canvas'))"
                                 % tuple(want), 10)
            time.sleep(0.3)
            draw = phone.where("DrawButton")
            view = [want[0] / PHONE["deviceScaleFactor"], want[1] / PHONE["deviceScaleFactor"]]
            fits = bool(draw) and 0 < draw[0] < view[0] and 0 < draw[1] < view[1]
            check(bool(size) and fits, f"turned to {'landscape' if landscape else 'portrait'}: canvas {size}, "
                  f"Draw at {draw} in {view}")

        # A link opens in a new tab that cannot reach back into the game (the menu's "Rate this app").
        page.evaluate("window.kelbrinOpened = []; window.open = function (u, t, f) { "
                      "window.kelbrinOpened.push([u, t, f]); return null; }; true")
        phone.tap(phone.where("MenuButton"))
        menu = page.wait_for("(" + DUMP + ").SceneDiv === 1", 10)
        time.sleep(0.8)  # the menu slides in
        row = phone.where("ReviewRow")
        if check(bool(menu and row), f"the menu opens ({row})"):
            phone.tap(row)
            opened = page.wait_for("window.kelbrinOpened.length ? window.kelbrinOpened : null", 5) or []
            check(len(opened) == 1 and opened[0][0].startswith("http") and opened[0][1:] == ["_blank", "noopener"],
                  f"a link opens in a new tab ({opened})")
        if phone.dump().get("SceneDiv") != BOARD:
            phone.tap(phone.where("MenuButton"))
        phone.board(10)

        # The share sheet takes the picture where the browser can share files; else the picture downloads and
        # the text goes to the clipboard.
        shared = page.evaluate("""(async function () {
          var png = await (await fetch('icons/icon-192.png')).arrayBuffer();
          FS.writeFile('/run/share.png', new Uint8Array(png));
          var got = {}, click = HTMLAnchorElement.prototype.click;
          var clip = navigator.clipboard && navigator.clipboard.writeText;
          Object.defineProperty(navigator, 'canShare', { configurable: true, value: function (d) {
            return !!(d.files && d.files.length); } });
          Object.defineProperty(navigator, 'share', { configurable: true, value: function (d) {
            got.share = [d.files[0].name, d.files[0].type, d.files[0].size, d.text]; return Promise.resolve(); } });
          got.first = Module.kelbrinShare('my score', '/run/share.png');
          delete navigator.canShare;
          Object.defineProperty(navigator, 'canShare', { configurable: true, value: undefined });
          HTMLAnchorElement.prototype.click = function () { got.download = [this.download, this.href.slice(0, 5)]; };
          if (navigator.clipboard) navigator.clipboard.writeText = function (t) { got.clip = t; return Promise.resolve(); };
          got.second = Module.kelbrinShare('my score', '/run/share.png');
          HTMLAnchorElement.prototype.click = click;
          delete navigator.canShare;
          delete navigator.share;
          if (clip) navigator.clipboard.writeText = clip;
          return got;
        })()""")
        check(shared.get("first") == "share" and shared.get("share", [None])[0:2] == ["share.png", "image/png"]
              and shared["share"][2] > 0 and shared["share"][3] == "my score",
              f"a browser that shares files gets the picture and the text ({shared.get('share')})")
        check(shared.get("second") == "download" and shared.get("download") == ["share.png", "blob:"]
              and shared.get("clip") == "my score",
              f"else the picture downloads and the text is on the clipboard ({shared})")

        kept = board_key(phone.dump())
        page.evaluate("new Promise(function (ok) { navigator.serviceWorker.ready.then(function () { ok(true); }); })")

        # A reload gives the same board back from the browser's storage.
        phone.open(f"{base}?reload=1", a.timeout)
        d = phone.board(a.timeout)
        check(d is not None and board_key(d) == kept, "a reload restores the board")

        # Offline (the server gone too): the service worker starts the page and the board is still there.
        check(page.evaluate("!!navigator.serviceWorker.controller"), "the service worker controls the page")
        server.terminate()
        server.wait()
        page.send("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1,
                  uploadThroughput=-1)
        phone.open(f"{base}?reload=2", a.timeout)
        d = phone.board(a.timeout)
        check(d is not None and board_key(d) == kept, "a reload with the network off starts and restores")

        # The browser's online and offline news reach the game's reachability (2: a local network, 0: none).
        def network(offline):
            page.send("Network.emulateNetworkConditions", offline=offline, latency=0, downloadThroughput=-1,
                      uploadThroughput=-1)
        network(False)
        online = page.wait_for("Module.kelbrinReachability === 2", 5)
        network(True)
        offline = page.wait_for("Module.kelbrinReachability === 0", 5)
        check(online and offline, "the game hears the browser go online and offline")
        network(False)

        # A killed tab (its renderer gone, no pagehide): a move made 0.6 s before is there when it opens again.
        before = phone.board(a.timeout) or {}
        page.evaluate("Module.kelbrinSyncLatencies.length = 0")
        phone.tap(phone.where("DrawButton"))
        # 0.6 s from when the page shows the move made (a loaded machine may take its frames late).
        page.wait_for("(" + DUMP + ").StockCount !== %d" % before.get("StockCount", 0), 5, step=0.02)
        time.sleep(0.6)
        killed = board_key(phone.dump())
        waits = page.evaluate("Module.kelbrinSyncLatencies") or []
        print(f"web test: the Draw's save went from its write to the browser's storage in "
              f"{', '.join(f'{w:.0f}' for w in waits) or 'no time yet'} ms")
        page.post("Page.crash")
        gone = page.wait_event("Inspector.targetCrashed", 10)
        page.navigate(f"{base}?reload=3")
        phone.attach()
        page.wait_for(READY, a.timeout)
        d = phone.board(a.timeout) or {}
        check(gone is not None and killed["StockCount"] == before.get("StockCount", 0) - 1 and board_key(d) == killed,
              f"a killed tab opens again with its last move (stock {before.get('StockCount')} -> "
              f"{killed['StockCount']}, after {d.get('StockCount')})")

        # Emscripten's advice when the main thread waits on a lock a game thread holds (a short wait
        # for the font loader or the winnable search) is not an error of the page.
        page_errors = page.errors()
        page.close()
        browser.close()
        server, port = serve(site)
        base = f"http://127.0.0.1:{port}/index.html"

        # A browser in Japanese: the game starts in it and draws with the Japanese face, fetched before.
        browser = cdp.Browser()
        page = browser.page()
        phone = Phone(page)
        phone.open(f"{base}#script=board.script&seed=7&lang=ja", a.timeout)
        count = page.wait_for("document.getElementById('dump') && document.getElementById('dump').dataset.count",
                              a.timeout)
        d = json.loads(page.evaluate("document.getElementById('dump').textContent")) if count else {}
        fonts = {t.get("Font") for t in d.get("Texts", [])}
        loaded = page.evaluate("FS.analyzePath('/cjk/NotoSansCJK-JP-Regular.otf').exists")
        check(loaded and "Noto Sans CJK JP" in fonts, f"a Japanese browser draws its words with the Japanese face ({sorted(fonts)})")
        if a.shot:
            clip = dict(x=0, y=0, width=PHONE["width"], height=PHONE["height"], scale=540 / PHONE["width"] / PHONE["deviceScaleFactor"])
            small = page.send("Page.captureScreenshot", format="png", clip=clip)["data"]
            with open(a.shot.replace(".png", "-ja.png"), "wb") as f:
                f.write(base64.b64decode(small))

        # A language chosen in the menu draws with its own face, fetched after the start.
        fonts = set()
        if phone.board(10):
            phone.tap(phone.where("MenuButton"))
            page.wait_for("(" + DUMP + ").SceneDiv === 1", 10)
            time.sleep(0.8)  # the menu slides in
            if phone.where("LanguageRow"):
                phone.tap(phone.where("LanguageRow"))
                time.sleep(0.8)
                korean = phone.where("Language_Korean")
                if korean:
                    phone.tap(korean)
                    time.sleep(0.5)
                    fonts = set(page.wait_for(
                        "(function (d) { var f = d.Texts.map(function (t) { return t.Font; }); "
                        "return f.indexOf('Noto Sans CJK KR') >= 0 ? f : null; })(" + DUMP + ")", 10) or [])
        check("Noto Sans CJK KR" in fonts, f"Korean chosen in the menu draws with the Korean face ({sorted(fonts)})")
        page_errors += page.errors()

        # A new version: fetched while the old one runs, it takes over at the next start (a new tab once the
        # old one is closed), and the old version's files go.
        sw_path = os.path.join(site, "sw.js")
        with open(sw_path) as f:
            sw = f.read()
        old = re.search(r"const VERSION = '([^']*)'", sw).group(1)
        with open(sw_path, "w") as f:
            f.write(sw.replace(f"'{old}'", f"'{old}-next'"))
        installed = page.evaluate("""navigator.serviceWorker.getRegistration().then(function (r) {
          return r.update().then(function () {
            return new Promise(function (ok) {
              var w = r.installing || r.waiting;
              if (!w) return ok(false);
              if (w.state === 'installed') return ok(true);
              w.addEventListener('statechange', function () {
                if (w.state === 'installed' || w.state === 'redundant') ok(w.state === 'installed');
              });
            });
          });
        })""")
        running = page.evaluate("caches.keys()")
        fresh = browser.new_page()
        browser.close_page(page)
        page = fresh
        phone = Phone(page)
        phone.open(f"{base}#seed=7", a.timeout)
        d = phone.board(a.timeout)
        kept_caches = page.evaluate("caches.keys()")
        check(installed and f"kelbrin-{old}" in running and kept_caches == [f"kelbrin-{old}-next"] and d is not None,
              f"a new version takes over at the next start (caches {running} -> {kept_caches})")
        page_errors += page.errors()

        errors = [e for e in page_errors if not e.startswith("Blocking on the main thread is very dangerous")]
        check(not errors, "no page errors" + "".join(f"\n    {e}" for e in errors[:10]))
        page.close()
    finally:
        if browser:
            browser.close()
        if server:
            server.terminate()
            server.wait()
        shutil.rmtree(site, ignore_errors=True)
    print(f"web test: {'FAILED' if failures else 'passed'} in {time.monotonic() - t0:.1f} s")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
