#!/usr/bin/env python3
"""Window benchmarks under Xvfb: first paint, resident memory, idle wake-ups, CPU during a mouse drag and
while auto-playing. With --peers, the same outside measures of the game and of GNOME Aisleriot side by
side (skipped when Aisleriot or Xvfb is missing).

  bench/window_bench.py [--bin build/kelbrin] [--play-seconds 300] [--rounds 7] [--peers]

Starts its own Xvfb (1080x1920x24) on a free display unless --display is given. Needs xdotool for the
drag. Budgets (no GPU): start to the first frame with content (16 colours or more) <= 40 ms; RSS <= 36 MiB
and PSS <= 14 MiB at 10 s, RSS <= 34 MiB after 5 min of play; CPU during a drag <= 3 % of a core; idle: at
most 0.2 wake-ups a second of the main thread over a still minute (--idle-seconds).
"""
import argparse
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

CLK_TCK = os.sysconf("SC_CLK_TCK")
SETTLE_S = 0.3  # between one run's exit and the next start


def start_xvfb(display):
    if not shutil.which("Xvfb"):
        return None
    proc = subprocess.Popen(["Xvfb", display, "-screen", "0", "1080x1920x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    sock = "/tmp/.X11-unix/X" + display[1:]
    for _ in range(100):
        if os.path.exists(sock):
            time.sleep(0.2)
            return proc
        time.sleep(0.05)
    proc.kill()
    return None


def free_display():
    for n in range(90, 140):
        if not os.path.exists("/tmp/.X11-unix/X%d" % n) and not os.path.exists("/tmp/.X%d-lock" % n):
            return ":%d" % n
    raise RuntimeError("no free X display")


def status(pid, key, task=None):
    path = "/proc/%d/task/%d/status" % (pid, task) if task else "/proc/%d/status" % pid
    with open(path) as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    return 0


def rss_mib(pid):
    return status(pid, "VmRSS") / 1024.0


def smaps_kib(pid):
    """The process's proportional (PSS) and unshared (USS: private clean and dirty) memory, in KiB."""
    fields = {}
    with open("/proc/%d/smaps_rollup" % pid) as f:
        for line in f:
            parts = line.split()
            if len(parts) == 3 and parts[2] == "kB":
                fields[parts[0].rstrip(":")] = int(parts[1])
    return fields.get("Pss", 0), fields.get("Private_Clean", 0) + fields.get("Private_Dirty", 0)


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLK_TCK


def wakeups(pid, main_only):
    """Context switches (each sleep that ends is one) of the main thread or of all threads."""
    tasks = [pid] if main_only else [int(t) for t in os.listdir("/proc/%d/task" % pid)]
    total = 0
    for t in tasks:
        try:
            total += status(pid, "voluntary_ctxt_switches", t) + status(pid, "nonvoluntary_ctxt_switches", t)
        except FileNotFoundError:
            pass
    return total


def game_env(display, trace=True):
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"))
    env.pop("SDL_VIDEODRIVER", None)
    env.pop("SDL_FRAMEBUFFER_ACCELERATION", None)
    if trace:
        env["KELBRIN_TRACE"] = "1"
    return env


def start_game(args, display, script, extra=()):
    data = tempfile.mkdtemp(prefix="kelbrin_wbench_")
    path = os.path.join(data, "script.txt")
    with open(path, "w") as f:
        f.write(script)
    err = open(os.path.join(data, "trace.txt"), "w")
    t0 = time.monotonic_ns()
    proc = subprocess.Popen([args.bin, "--data-dir", data, "--seed", "7", "--script", path, *extra],
                            env=game_env(display), stdout=subprocess.DEVNULL, stderr=err)
    return proc, data, t0


def trace_lines(data):
    with open(os.path.join(data, "trace.txt")) as f:
        return f.read().splitlines()


def stop(proc):
    if proc.poll() is None:
        proc.send_signal(signal.SIGTERM)  # SDL turns it into a quit
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def first_paint(args, display):
    # Each round: a first start on an empty data folder that stays until the board shows (3 s), then a
    # normal start on the folder it left (its settings, its remembered font files).
    runs = {"first start": ([], [], [], [], []), "normal start": ([], [], [], [], [])}
    gaps = {"first start": [], "normal start": []}
    renderer = "?"
    for _ in range(args.rounds):
        data = tempfile.mkdtemp(prefix="kelbrin_wbench_")
        script = os.path.join(data, "script.txt")
        with open(script, "w") as f:
            f.write("wait 3\nquit\n")
        for kind in ("first start", "normal start"):
            paint, exits, cpu, first, frames = runs[kind]
            run = ["--script", script] if kind == "first start" else ["--frames", "3"]
            # The X server is still tearing down the client that just quit (20-30 ms here): a start
            # right after it would time the server, not the game.
            time.sleep(SETTLE_S)
            t0 = time.monotonic_ns()
            out = subprocess.run([args.bin, "--data-dir", data, *run], env=game_env(display),
                                 stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            t1 = time.monotonic_ns()
            m = re.search(r"first-frame monotonic_ns=(\d+) renderer=(\w+)(?: cpu_ns=(\d+))?", out.stderr)
            if not m:
                print("  first paint: no trace (%s)" % out.stderr.strip()[:200])
                return None
            c = re.search(r"first-content monotonic_ns=(\d+) frame=(\d+)", out.stderr)
            if not c:
                print("  first content: no trace (%s)" % out.stderr.strip()[:200])
                return None
            second = re.search(r"second-frame monotonic_ns=(\d+)", out.stderr)
            if second:
                gaps[kind].append((int(second.group(1)) - int(m.group(1))) / 1e6)
            first.append((int(m.group(1)) - t0) / 1e6)
            paint.append((int(c.group(1)) - t0) / 1e6)
            frames.append(int(c.group(2)))
            if kind == "normal start":
                exits.append((t1 - t0) / 1e6)
            if m.group(3):
                cpu.append(int(m.group(3)) / 1e6)
            renderer = m.group(2)
        shutil.rmtree(data, ignore_errors=True)
    for kind, (paint, exits, cpu, first, frames) in runs.items():
        print("first content, %s (process start to the first frame shown with at least 16 colours, %s): "
              "median %.1f ms (min %.1f, max %.1f)%s   budget <= 40 ms"
              % (kind, renderer, statistics.median(paint), min(paint), max(paint),
                 "; to exit %.1f ms" % statistics.median(exits) if exits else ""))
        print("  first frame shown: median %.1f ms; the content came on frame %s" %
              (statistics.median(first), "/".join(str(f) for f in sorted(set(frames)))))
        if gaps[kind]:  # nothing slow (a sound device's opening, say) between the first two frames
            print("  first to second frame: median %.1f ms, slowest %.1f ms" %
                  (statistics.median(gaps[kind]), max(gaps[kind])))
        if cpu:  # all threads' CPU by the first frame: steadier than the clock on a busy machine
            print("  CPU by the first frame: median %.1f ms (min %.1f)" % (statistics.median(cpu), min(cpu)))
    return statistics.median(runs["normal start"][0])


def rest_and_idle(args, display):
    idle = args.idle_seconds
    proc, data, _ = start_game(args, display, "wait %d\nquit\n" % (idle + 30))
    time.sleep(10)
    rss10 = rss_mib(proc.pid)
    pss10, uss10 = smaps_kib(proc.pid)
    threads = status(proc.pid, "Threads")
    w0, wa0, c0 = wakeups(proc.pid, True), wakeups(proc.pid, False), cpu_seconds(proc.pid)
    time.sleep(idle)
    w1, wa1, c1 = wakeups(proc.pid, True), wakeups(proc.pid, False), cpu_seconds(proc.pid)
    stop(proc)
    print("resident memory 10 s after start: %.1f MiB   budget <= 36 MiB   (threads: %d)" % (rss10, threads))
    # PSS counts the pages of a library another process maps at a share: it falls as the machine gets busier.
    print("proportional memory (PSS) 10 s after start: %.1f MiB, unshared %.1f MiB   budget <= 14 MiB"
          % (pss10 / 1024.0, uss10 / 1024.0))
    print("idle board, %.0f s: main thread %.2f wake-ups/s (all threads %.2f/s), CPU %.3f %% of a core   "
          "budget <= 0.2/s" % (idle, (w1 - w0) / idle, (wa1 - wa0) / idle, (c1 - c0) * 100 / idle))
    shutil.rmtree(data, ignore_errors=True)
    return rss10, (w1 - w0) / idle


def window_origin(pid):
    out = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(pid)],
                         capture_output=True, text=True, timeout=10).stdout.split()
    if not out:
        return None
    geo = subprocess.run(["xdotool", "getwindowgeometry", out[-1]], capture_output=True, text=True).stdout
    m = re.search(r"Position: (\d+),(\d+)", geo)
    s = re.search(r"Geometry: (\d+)x(\d+)", geo)
    return (int(m.group(1)), int(m.group(2)), int(s.group(1)), int(s.group(2))) if m and s else None


def start_for_pointer(args, display, what, seconds):
    """A game with its window found and its deal settled, for xdotool's pointer; None when it cannot be."""
    if not shutil.which("xdotool"):
        print("%s: skipped (no xdotool)" % what)
        return None
    proc, data, _ = start_game(args, display, "wait %d\nquit\n" % seconds)
    os.environ["DISPLAY"] = display
    origin = window_origin(proc.pid)
    if not origin:
        stop(proc)
        print("%s: skipped (window not found)" % what)
        return None
    time.sleep(6)  # the deal settles
    return proc, data, origin


def drag(args, display):
    started = start_for_pointer(args, display, "mouse drag", 30)
    if not started:
        return None
    proc, data, (x0, y0, w, h) = started
    env = dict(os.environ, DISPLAY=display)
    # The leftmost card of the pyramid's bottom row, carried around for five seconds.
    sx, sy = x0 + int(w * 0.07), y0 + int(h * 0.56)
    steps, cmd = 500, ["xdotool", "mousemove", str(sx), str(sy), "mousedown", "1"]
    for i in range(1, steps + 1):
        dx = int(200 * (i % 100) / 100) if (i // 100) % 2 == 0 else int(200 * (100 - i % 100) / 100)
        cmd += ["sleep", "0.01", "mousemove", str(sx + dx), str(sy - dx // 2)]
    cmd += ["mouseup", "1"]
    c0, t0 = cpu_seconds(proc.pid), time.monotonic()
    subprocess.run(cmd, env=env)
    c1, t1 = cpu_seconds(proc.pid), time.monotonic()
    time.sleep(1)
    stop(proc)
    began = [l for l in trace_lines(data) if "touch-began" in l]
    ended = [l for l in trace_lines(data) if "touch-ended" in l]
    if not began or not ended:
        print("mouse drag: the game saw no press")
        return None
    get = lambda line, k: int(re.search(k + r"=(\d+)", line).group(1))
    b, e = began[0], ended[-1]
    secs = (get(e, "monotonic_ns") - get(b, "monotonic_ns")) / 1e9
    cpu = (get(e, "cpu_ns") - get(b, "cpu_ns")) / 1e9
    shown = get(e, "shown") - get(b, "shown")
    frames = get(e, "frames") - get(b, "frames")
    pixels = get(e, "pixels") - get(b, "pixels")
    pct = 100 * cpu / secs if secs > 0 else 0
    print("mouse drag %.1f s: CPU %.2f %% of a core (outside view %.2f %%), %d frames (%.1f/s), %d shown, "
          "%.3f ms CPU per shown frame, %.0f%% of the window sent per shown frame   budget <= 3 %%"
          % (secs, pct, 100 * (c1 - c0) / (t1 - t0), frames, frames / secs if secs else 0, shown,
             1000 * cpu / shown if shown else 0, 100 * pixels / shown / (w * h) if shown else 0))
    shutil.rmtree(data, ignore_errors=True)
    return pct


def draw_burst(args, display, clicks=40, gap=0.1):
    """CPU of a burst of clicks on the Draw button (the stock's slides and flips, a re-deck when it is
    empty), from the first press until the last card has settled (1.5 s after the last click)."""
    started = start_for_pointer(args, display, "draw burst", 40)
    if not started:
        return None
    proc, data, (x0, y0, w, h) = started
    env = dict(os.environ, DISPLAY=display)
    # The Draw button of the portrait board (the re-deck button takes its place on an empty stock).
    bx, by = x0 + int(w * 0.50), y0 + int(h * 0.736)
    cmd = ["xdotool", "mousemove", str(bx), str(by)]
    for _ in range(clicks):
        cmd += ["click", "1", "sleep", str(gap)]
    c0, t0 = cpu_seconds(proc.pid), time.monotonic()
    subprocess.run(cmd, env=env)
    time.sleep(1.5)
    c1, t1 = cpu_seconds(proc.pid), time.monotonic()
    stop(proc)
    lines = trace_lines(data)
    began = [l for l in lines if "touch-began" in l]
    ended = [l for l in lines if "touch-ended" in l]
    if len(began) < clicks or not ended:
        print("draw burst: the game saw %d of %d presses" % (len(began), clicks))
        return None
    get = lambda line, k: int(re.search(k + r"=(\d+)", line).group(1))
    pressing = (get(ended[-1], "cpu_ns") - get(began[0], "cpu_ns")) / 1e9
    cpu = c1 - c0
    shown = get(ended[-1], "shown") - get(began[0], "shown")
    pixels = get(ended[-1], "pixels") - get(began[0], "pixels")
    print("draw burst of %d clicks %.2f s apart: CPU %.0f ms over %.1f s until settled (%.2f ms a click; "
          "%.0f ms from the first press to the last release), %d frames shown while pressing, %.1f%% of the "
          "window sent per shown frame" % (clicks, gap, 1000 * cpu, t1 - t0, 1000 * cpu / clicks, 1000 * pressing,
                                           shown, 100 * pixels / shown / (w * h) if shown else 0))
    shutil.rmtree(data, ignore_errors=True)
    return cpu


def auto_play(args, display):
    # Auto-play stops where the board takes no input (the end of a game); a new game goes on.
    proc, data, _ = start_game(args, display, "auto 400\nbutton NewGameButton\nframes 30\n" * 2000 + "quit\n")
    t_start = time.monotonic()
    samples, cpu0 = [], None
    while time.monotonic() - t_start < args.play_seconds and proc.poll() is None:
        time.sleep(5)
        if proc.poll() is not None:
            break
        try:
            samples.append((time.monotonic() - t_start, rss_mib(proc.pid)))
            cpu1 = (cpu_seconds(proc.pid), time.monotonic())
            if cpu0 is None:
                cpu0 = cpu1
        except FileNotFoundError:
            break
    stop(proc)
    if not samples:
        print("auto-play: the game ended at once")
        return None
    cache = [l for l in trace_lines(data) if "kelbrin-trace pictures" in l]
    at10 = next((r for t, r in samples if t >= 10), samples[-1][1])
    print("auto-play %.0f s: RSS %.1f MiB at 10 s, %.1f MiB at the end, peak %.1f MiB; CPU %.1f %% of a core   "
          "budget <= 34 MiB after 5 min" % (samples[-1][0], at10, samples[-1][1], max(r for _, r in samples),
                                             100 * (cpu1[0] - cpu0[0]) / (cpu1[1] - cpu0[1]) if cpu0 else 0))
    if cache:  # the picture cache as the game left it
        m = re.search(r"count=(\d+) bytes=(\d+)", cache[-1])
        print("  picture cache at the end: %s pictures, %.1f MiB" % (m.group(1), int(m.group(2)) / 2**20))
    shutil.rmtree(data, ignore_errors=True)
    return samples[-1][1]


def wait_visible(pid, env, timeout=30):
    """Polls for a visible window of the process; the time it took, in ms (nan when none came)."""
    t0 = time.monotonic()
    while time.monotonic() - t0 < timeout:
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], env=env,
                             capture_output=True, text=True).stdout.strip()
        if out:
            return out
        time.sleep(0.005)
    return ""


def outside_measures(cmd, display, env_extra, name, seconds=10):
    """Time to a visible window, RSS, threads, idle wake-ups and CPU: what any program shows from outside."""
    env = dict(os.environ, DISPLAY=display, **env_extra)
    t0 = time.monotonic()
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    found = wait_visible(proc.pid, env)
    mapped = (time.monotonic() - t0) * 1000
    time.sleep(max(0, seconds - (time.monotonic() - t0)))
    rss, threads = rss_mib(proc.pid), status(proc.pid, "Threads")
    pss = smaps_kib(proc.pid)[0] / 1024.0
    w0, c0 = wakeups(proc.pid, False), cpu_seconds(proc.pid)
    time.sleep(5)
    w1, c1 = wakeups(proc.pid, False), cpu_seconds(proc.pid)
    stop(proc)
    row = {"name": name, "mapped_ms": mapped if found else float("nan"), "rss": rss, "pss": pss,
           "threads": threads, "wakeups": (w1 - w0) / 5, "cpu": (c1 - c0) * 20}
    return row


def peers(args, display):
    sol = shutil.which("sol") or (os.path.exists("/usr/games/sol") and "/usr/games/sol")
    if not sol or not shutil.which("xdotool"):
        print("peers: skipped (needs Aisleriot's sol and xdotool)")
        return
    rows = []
    for _ in range(max(1, args.peer_rounds)):
        data = tempfile.mkdtemp(prefix="kelbrin_peer_")
        rows.append(outside_measures([args.bin, "--data-dir", data], display, {"SDL_AUDIODRIVER": "dummy"},
                                     "kelbrin"))
        home = tempfile.mkdtemp(prefix="aisleriot_home_")
        rows.append(outside_measures([sol], display, {"HOME": home, "XDG_CONFIG_HOME": home + "/.config",
                                                      "NO_AT_BRIDGE": "1", "GSETTINGS_BACKEND": "memory"},
                                     "aisleriot"))
        shutil.rmtree(data, ignore_errors=True)
        shutil.rmtree(home, ignore_errors=True)

    def med(name, key):
        return statistics.median(r[key] for r in rows if r["name"] == name)

    print("\nside by side under Xvfb 1080x1920, median of %d interleaved rounds" % args.peer_rounds)
    print("%-34s %12s %12s %8s" % ("measure", "kelbrin", "aisleriot", "ratio"))
    for key, label in [("mapped_ms", "start to visible window (ms)"), ("rss", "resident memory at 10 s (MiB)"),
                       ("pss", "PSS at 10 s (MiB)"),
                       ("threads", "threads"), ("wakeups", "idle wake-ups per second"),
                       ("cpu", "idle CPU (% of a core)")]:
        a, b = med("kelbrin", key), med("aisleriot", key)
        print("%-34s %12.1f %12.1f %8s" % (label, a, b, ("%.2f" % (a / b)) if b else "-"))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bin", default=os.environ.get("KELBRIN_BIN", "build/kelbrin"))
    ap.add_argument("--display")
    ap.add_argument("--rounds", type=int, default=7)
    ap.add_argument("--play-seconds", type=float, default=300)
    ap.add_argument("--peers", action="store_true", help="only the side-by-side run with Aisleriot")
    ap.add_argument("--peer-rounds", type=int, default=3)
    ap.add_argument("--skip-play", action="store_true")
    ap.add_argument("--draw-burst", action="store_true", help="only the burst of Draw clicks")
    ap.add_argument("--idle-seconds", type=float, default=60, help="the still spell the idle wake-ups are counted over")
    args = ap.parse_args()
    args.bin = os.path.abspath(args.bin)
    xvfb, display = None, args.display
    if not display:
        display = free_display()
        xvfb = start_xvfb(display)
        if not xvfb:
            print("window benchmarks: skipped (no Xvfb)")
            return 0
    try:
        if args.peers:
            peers(args, display)
            return 0
        if args.draw_burst:
            for _ in range(max(1, args.rounds)):
                draw_burst(args, display)
            return 0
        first_paint(args, display)
        rest_and_idle(args, display)
        drag(args, display)
        draw_burst(args, display)
        if not args.skip_play:
            auto_play(args, display)
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
