#!/bin/sh
# Runs the game and GNOME Aisleriot side by side under Xvfb and prints what each shows from outside
# (time to a visible window, resident memory at 10 s, threads, idle wake-ups and CPU) with the ratios.
# Skipped when Xvfb, xdotool or Aisleriot (sol) is missing.  Usage: bench/peers.sh [build/kelbrin] [rounds]
set -e
here=$(dirname "$0")
exec python3 "$here/window_bench.py" --peers --bin "${1:-build/kelbrin}" --peer-rounds "${2:-3}"
