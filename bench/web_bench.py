#!/usr/bin/python3
"""The browser build's budgets in headless Chromium as a phone: the first load's bytes (and gzipped),
the time from navigation to the game's first frame with a cold cache and a warm one, and the JavaScript
heap plus the wasm memory on the board. Usage: web_bench.py [--root build-web] [--runs 3]."""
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
    cold, warm, memory = [], [], []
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
                phone.page.close()
            finally:
                browser.close()
    finally:
        server.terminate()
        server.wait()
    print(f"first frame, cold cache: median {statistics.median(cold):.0f} ms over {len(cold)} (budget 1500)")
    print(f"first frame, warm cache: median {statistics.median(warm):.0f} ms over {len(warm)} (budget 500)")
    print(f"JS heap + wasm memory on the board: median {statistics.median(memory):.1f} MiB (budget 64)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
