#!/usr/bin/env bash
# Builds Stampix for Linux and runs it on the user's X11 display. Without a
# DISPLAY it starts a private headless desktop (Xvfb, openbox, trayer and one
# xterm as a sample window), runs Stampix there and prints the sample
# window's title each time it changes, until Ctrl-C.
# Usage: scripts/run.sh [stampix arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh linux
cmake --preset linux >/dev/null
cmake --build --preset linux --target stampix
binary=build/linux/platform/x11/stampix

if [ -n "${DISPLAY:-}" ]; then
  exec "$binary" "$@"
fi

source scripts/lib/processes.sh
dir=$(mktemp -d "${TMPDIR:-/tmp}/stampix-run.XXXXXX")
trap 'stop_started "$dir"' EXIT
trap 'exit 0' INT TERM

mkdir -m 0700 "$dir/run"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$dir/run}"
# The desktop's processes get sessions of their own: Ctrl-C reaches Stampix
# alone, which then gives the captions back while the X server still runs.
setsid Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$dir/display" 2>"$dir/xvfb.log" &
pids+=($!)
poll 20 "Xvfb" grep -q '[0-9]' "$dir/display"
DISPLAY=":$(tr -dc 0-9 <"$dir/display")"
export DISPLAY
echo "run.sh: private desktop on $DISPLAY"

setsid openbox --sm-disable >"$dir/openbox.log" 2>&1 &
pids+=($!)
poll 20 "openbox" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "# 0x"'
setsid trayer --edge top --align right --widthtype pixel --width 120 --height 24 --SetDockType true \
  >"$dir/trayer.log" 2>&1 &
pids+=($!)
poll 20 "trayer" xdotool search --class trayer

setsid xterm -fa Monospace -T "Sample window" -geometry 70x12+40+60 -e sh -c 'echo "Stampix writes the time into this title bar."; sleep 86400' &
sample_pid=$!
pids+=("$sample_pid")
poll 20 "the sample window" sh -c "xdotool search --pid $sample_pid | grep -q ."
sample=$(xdotool search --pid "$sample_pid" | head -n1)
xdotool windowactivate "$sample" 2>/dev/null || true

"$binary" "$@" &
pids+=($!)
echo "run.sh: Stampix runs (pid $!); the sample window's title follows. Ctrl-C stops everything."
xprop -spy -id "$sample" WM_NAME &
pids+=($!)
wait "${pids[-1]}"
