#!/usr/bin/python3
"""The browser build's budgets in headless Chromium as a phone: the first load's bytes (and gzipped),
the time from navigation to the game's first frame with a cold cache and a warm one, the JavaScript
heap plus the wasm memory on the board, the game's time per frame while a card is dragged, and the time
from a move to its save in the browser's storage. Usage: web_bench.py [--root build-web] [--runs 3]."""
import argparse
import gzip
import os
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(REPO, "tests/web"))
import cdp  # noqa: E402
import run  # noqa: E402

PAGE = ["index.html", "manifest.webmanifest", "sw.js", "kelbrin.js", "kelbrin.wasm", "kelbrin.worker.js",
        "kelbrin.data", "icons/icon-192.png"]


def first_frame(phone, url, timeout):
    """Milliseconds from navigation to the first frame the game drew."""
    phone.page.send("Page.navigate", url=url)
    v = phone.page.wait_for("typeof Module !== 'undefined' && Module.kelbrinFirstFrame", timeout, step=0.02)
    return v


# The game's own time in each main-loop turn (emscripten's hooks around it), in ms.
FRAME_HOOKS = """(function () {
  var start = 0;
  window.kelbrinFrameMs = [];
  Module.preMainLoop = function () { start = performance.now(); };
  Module.postMainLoop = function () { window.kelbrinFrameMs.push(performance.now() - start); };
  return true;
})()"""


def drag_frames(phone):
    """The game's time per frame while a card of the bottom row is dragged across the table and back."""
    d = phone.dump()
    card = next(c["ID"] for c in d["LayoutCards"][-7:] if not c.get("IsRemoved"))
    a = phone.where(card)
    phone.page.evaluate(FRAME_HOOKS)
    phone.touch("touchStart", a)
    phone.page.evaluate("window.kelbrinFrameMs.length = 0")
    for i in range(60):
        x = a[0] + 120 * (1 - abs(30 - i) / 30)
        phone.touch("touchMove", [x, a[1] - 150 * (1 - abs(30 - i) / 30)])
    frames = phone.page.evaluate("window.kelbrinFrameMs.slice()")
    phone.touch("touchMove", a)
    phone.touch("touchEnd")
    phone.settle()
    return frames


def move_to_storage(phone):
    """Milliseconds from the end of a touch on Draw to its save being in the browser's storage, and from the
    save's write to it being stored (the page's own share: the rest is the game's debounce and the button's
    press)."""
    phone.page.evaluate("Module.kelbrinSyncLatencies.length = 0")
    phone.touch("touchStart", phone.where("DrawButton"))
    start = phone.page.evaluate("performance.now()")
    phone.touch("touchEnd")
    total = phone.page.wait_for("Module.kelbrinLastStored > %f ? Module.kelbrinLastStored - %f : 0" % (start, start),
                                5, step=0.02)
    write = phone.page.evaluate("Math.max.apply(null, Module.kelbrinSyncLatencies)")
    return total or float("inf"), write


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", default=os.path.join(REPO, "build-web"))
    ap.add_argument("--runs", type=int, default=3)
    a = ap.parse_args()
    raw = sum(os.path.getsize(os.path.join(a.root, f)) for f in PAGE)
    packed = sum(len(gzip.compress(open(os.path.join(a.root, f), "rb").read(), 9)) for f in PAGE)
    print(f"first load: {raw / 2**20:.2f} MiB, {packed / 2**20:.2f} MiB gzipped (budget 8 / 3 MiB)")

    server, port = run.serve(a.root)
    url = f"http://127.0.0.1:{port}/index.html"
    cold, warm, memory, frames, stored = [], [], [], [], []
    try:
        for _ in range(a.runs):
            browser = cdp.Browser()  # a fresh profile: nothing cached, no service worker
            try:
                phone = run.Phone(browser.page())
                cold.append(first_frame(phone, url, 60))
                phone.board(60)
                phone.page.evaluate(
                    "new Promise(function (ok) { navigator.serviceWorker.ready.then(function () { ok(true); }); })")
                time.sleep(1)  # the worker's install fetches the files
                warm.append(first_frame(phone, url + "?warm", 60))
                phone.board(60)
                phone.page.send("Performance.enable")
                m = {x["name"]: x["value"] for x in phone.page.send("Performance.getMetrics")["metrics"]}
                wasm = phone.page.evaluate("wasmMemory ? wasmMemory.buffer.byteLength : (HEAPU8 ? HEAPU8.length : 0)")
                memory.append((m.get("JSHeapUsedSize", 0) + (wasm or 0)) / 2**20)
                frames += drag_frames(phone)
                for _ in range(3):
                    stored.append(move_to_storage(phone))
                    time.sleep(0.7)
                phone.page.close()
            finally:
                browser.close()
    finally:
        server.terminate()
        server.wait()
    print(f"first frame, cold cache: median {statistics.median(cold):.0f} ms over {len(cold)} (budget 1500)")
    print(f"first frame, warm cache: median {statistics.median(warm):.0f} ms over {len(warm)} (budget 500)")
    print(f"JS heap + wasm memory on the board: median {statistics.median(memory):.1f} MiB (budget 64)")
    frames.sort()
    if frames:
        print(f"a drag frame: median {statistics.median(frames):.2f} ms, 90th percentile "
              f"{frames[int(len(frames) * 0.9)]:.2f} ms, at most {frames[-1]:.2f} ms over {len(frames)} (budget 4)")
    total, write = [s[0] for s in stored], [s[1] for s in stored]
    print(f"a touch on Draw to its save in the browser's storage: median {statistics.median(total):.0f} ms, at most "
          f"{max(total):.0f} ms over {len(total)} (budget 600 from the move); the write to storage alone: median "
          f"{statistics.median(write):.0f} ms, at most {max(write):.0f} ms")
    return 0


if __name__ == "__main__":
    sys.exit(main())
