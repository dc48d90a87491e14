#!/usr/bin/python3
"""The browser build in headless Chromium as a phone (412x915 at a device pixel ratio of 2.625, with
touch): the page loads with no errors, the canvas has the device's pixels and the board comes up.

Usage: run.py [--root build-web] [--shot out.png]. Serves a copy of the page with this folder's scripts
beside it; exits non-zero on the first failure.
"""
import argparse
import base64
import json
import os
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


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", default=os.path.join(REPO, "build-web"))
    ap.add_argument("--shot", help="write the board as the phone shows it to this PNG")
    ap.add_argument("--timeout", type=float, default=90)
    a = ap.parse_args()

    site = tempfile.mkdtemp(prefix="kelbrin-web-")
    failures = []
    server = browser = None
    t0 = time.monotonic()
    try:
        for f in os.listdir(a.root):
            if os.path.isfile(os.path.join(a.root, f)):
                shutil.copy(os.path.join(a.root, f), site)
        for f in os.listdir(HERE):
            if f.endswith(".script"):
                shutil.copy(os.path.join(HERE, f), site)
        server, port = serve(site)
        browser = cdp.Browser()
        page = browser.page()
        page.send("Runtime.enable")
        page.send("Page.enable")
        page.send("Emulation.setDeviceMetricsOverride", **PHONE)
        page.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        page.send("Page.navigate", url=f"http://127.0.0.1:{port}/index.html#script=board.script&seed=7")

        count = page.wait_for("document.getElementById('dump') && document.getElementById('dump').dataset.count",
                              a.timeout)
        if not count:
            failures.append(f"no dump within {a.timeout:.0f} s")
        else:
            dump = json.loads(page.evaluate("document.getElementById('dump').textContent"))
            if dump.get("SceneDiv") != BOARD:
                failures.append(f"the board is not up: SceneDiv {dump.get('SceneDiv')}")
            layout = dump.get("LayoutCards") or []
            if len(layout) != 28:
                failures.append(f"{len(layout)} cards in the pyramid, not 28")
        size = page.evaluate("[document.getElementById('canvas').width, document.getElementById('canvas').height]")
        want = [int(PHONE["width"] * PHONE["deviceScaleFactor"]), int(PHONE["height"] * PHONE["deviceScaleFactor"])]
        if not size or abs(size[0] - want[0]) > 1 or abs(size[1] - want[1]) > 1:
            failures.append(f"canvas {size}, not the device's {want} pixels")
        if a.shot:
            shot = page.send("Page.captureScreenshot", format="png")
            with open(a.shot, "wb") as f:
                f.write(base64.b64decode(shot["data"]))
        failures += [f"page error: {e}" for e in page.errors()]
        page.close()
    finally:
        if browser:
            browser.close()
        if server:
            server.terminate()
            server.wait()
        shutil.rmtree(site, ignore_errors=True)
    for f in failures:
        print(f"web test: {f}", file=sys.stderr)
    print(f"web test: {'FAILED' if failures else 'passed'} in {time.monotonic() - t0:.1f} s")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
