"""A small DevTools-protocol client for Debian's headless Chromium: starts the browser on a private
profile, opens a page target and sends commands, keeping the events that arrive meanwhile."""
import json
import os
import shutil
import subprocess
import tempfile
import time
import urllib.request

import websocket  # Debian's python3-websocket

CHROMIUM_FLAGS = [
    "--headless=new", "--disable-gpu", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", "--disable-default-apps", "--mute-audio",
    "--no-default-browser-check", "--password-store=basic",
    # WebGL on the software rasterizer, which --disable-gpu leaves as the only one.
    "--enable-unsafe-swiftshader",
]


class Browser:
    def __init__(self, binary=None):
        self.profile = tempfile.mkdtemp(prefix="kelbrin-chromium-")
        binary = binary or shutil.which("chromium") or "/usr/bin/chromium"
        args = [binary, *CHROMIUM_FLAGS, f"--user-data-dir={self.profile}", "--remote-debugging-port=0",
                "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # Chromium's sandbox refuses to run as root
        self.proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + 30
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if time.monotonic() > deadline or self.proc.poll() is not None:
                self.close()
                raise RuntimeError("Chromium did not start its DevTools server")
            time.sleep(0.05)
        with open(port_file) as f:
            self.port = int(f.readline())

    def page(self):
        with urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/list") as r:
            targets = json.load(r)
        target = next(t for t in targets if t["type"] == "page")
        return Page(target["webSocketDebuggerUrl"], target["id"])

    def new_page(self):
        """A new tab, as a player opens the game again."""
        req = urllib.request.Request(f"http://127.0.0.1:{self.port}/json/new?about:blank", method="PUT")
        with urllib.request.urlopen(req) as r:
            target = json.load(r)
        return Page(target["webSocketDebuggerUrl"], target["id"])

    def close_page(self, page):
        """Closes the tab as a player does (its page is hidden and left)."""
        page.close()
        with urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/close/{page.target}"):
            pass

    def close(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    def __init__(self, ws_url, target=None):
        self.target = target
        self.ws = websocket.create_connection(ws_url, timeout=60, suppress_origin=True)
        self.next_id = 0
        self.events = []
        self.loaded = 0  # the first event of the page now shown

    def send(self, method, **params):
        self.next_id += 1
        msg_id = self.next_id
        self.ws.send(json.dumps({"id": msg_id, "method": method, "params": params}))
        while True:
            msg = json.loads(self.ws.recv())
            if msg.get("id") == msg_id:
                if "error" in msg:
                    raise RuntimeError(f"{method}: {msg['error']}")
                return msg.get("result", {})
            if "method" in msg:
                self.events.append(msg)

    def post(self, method, **params):
        """Sends a command without waiting for its answer (one that ends the page gives none)."""
        self.next_id += 1
        self.ws.send(json.dumps({"id": self.next_id, "method": method, "params": params}))

    def wait_event(self, method, timeout):
        """The first event `method` that arrives within `timeout` seconds (kept with the others), else None."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            self.ws.settimeout(max(0.05, deadline - time.monotonic()))
            try:
                msg = json.loads(self.ws.recv())
            except websocket.WebSocketTimeoutException:
                break
            finally:
                self.ws.settimeout(60)
            if "method" in msg:
                self.events.append(msg)
                if msg["method"] == method:
                    return msg
        return None

    def navigate(self, url):
        self.loaded = len(self.events)
        self.send("Page.navigate", url=url)

    def evaluate(self, expression):
        r = self.send("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in r:
            raise RuntimeError(f"{expression}: {r['exceptionDetails']}")
        return r["result"].get("value")

    def wait_for(self, expression, timeout, step=0.1):
        """Evaluates `expression` until it is truthy; returns its value, or None after `timeout` seconds."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            v = self.evaluate(expression)
            if v:
                return v
            if self.aborted():
                return None
            time.sleep(step)
        return None

    def aborted(self):
        """Whether the program of the page now shown has aborted (an uncaught "Aborted(...)"): it will not
        come back, so a wait for it can stop."""
        return any(e["method"] == "Runtime.exceptionThrown" and "Aborted(" in json.dumps(e["params"])
                   for e in self.events[self.loaded:])

    def errors(self):
        """Page errors and console errors seen so far, as text."""
        out = []
        for e in self.events:
            if e["method"] == "Runtime.exceptionThrown":
                d = e["params"]["exceptionDetails"]
                out.append(d.get("exception", {}).get("description") or d.get("text", "exception"))
            elif e["method"] == "Runtime.consoleAPICalled" and e["params"]["type"] == "error":
                out.append(" ".join(str(a.get("value", a.get("description", ""))) for a in e["params"]["args"]))
        return out

    def console(self, since=0):
        """The page's console messages and uncaught exceptions from event `since` on, as lines of text."""
        out = []
        for e in self.events[since:]:
            if e["method"] == "Runtime.exceptionThrown":
                d = e["params"]["exceptionDetails"]
                text = d.get("exception", {}).get("description") or d.get("text", "exception")
                out.append(f"exception: {text} ({d.get('url', '')}:{d.get('lineNumber', '?')})")
            elif e["method"] == "Runtime.consoleAPICalled":
                args = " ".join(str(a.get("value", a.get("description", ""))) for a in e["params"]["args"])
                out.append(f"console.{e['params']['type']}: {args}")
            elif e["method"] == "Log.entryAdded":
                entry = e["params"]["entry"]
                out.append(f"log.{entry.get('level')}: {entry.get('text')} {entry.get('url', '')}".rstrip())
        return out

    def close(self):
        self.ws.close()
