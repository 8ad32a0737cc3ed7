#!/usr/bin/env bash
# What windows behind the front one cost Stampix: ten windows, each brought
# to the front once, then left behind an xterm while they rename themselves
# 10 times a second each (as terminals and browsers with ticking titles do).
# Prints stampix's CPU share and wakeups per second with the ten renaming
# and, for comparison, with them stopped (idle). Template "$c - $tt".
# Usage: bench/x11/run_background_bench.sh BUILD_DIR [SECONDS]   (default 30)
set -euo pipefail
build=${1:?usage: run_background_bench.sh BUILD_DIR [SECONDS]}
period=${2:-30}
stampix="$build/platform/qt/stampix"
flood="$build/tests/fault/rename_flood"
windows=10
rate=10

source "$(dirname "$0")/../../scripts/lib/processes.sh"
source "$(dirname "$0")/desktop.sh"
bench_private_dir
start_bench_desktop "$dir"

printf '[Stampix]\nFormat=$c - $tt\nSpeed=250\nRemoveCount=0\n' >"$XDG_CONFIG_HOME/Quillon/Stampix.ini"
"$stampix" /noicon >"$dir/stampix.log" 2>&1 &
stampix_pid=$!
pids+=("$stampix_pid")

in_front() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }
stamped() { xdotool getwindowname "$1" | grep -q ' - '; }
bring_to_front() {
  xdotool windowactivate "$1" 2>/dev/null || true
  poll 10 "window $1 in front" in_front "$1"
  poll 10 "window $1 stamped" stamped "$1"
}

renamers=()
for ((i = 0; i < windows; i++)); do
  "$flood" "$rate" >"$dir/flood$i.out" 2>/dev/null &
  pids+=($!)
  renamers+=($!)
  poll 10 "renaming window $i" test -s "$dir/flood$i.out"
  window=$(head -n1 "$dir/flood$i.out")
  poll 10 "renaming window $i to map" xwininfo -id "$window"
  bring_to_front "$window"
done
xterm -T "Bench target" -e sleep 86400 &
xterm_pid=$!
pids+=("$xterm_pid")
poll 20 "the xterm" sh -c "xdotool search --pid $xterm_pid | grep -q ."
target=$(xdotool search --pid "$xterm_pid" | head -n1)
bring_to_front "$target"

measure() {
  local label=$1 start_ns start_runs end_ns end_runs start
  sleep 1
  read -r start_ns start_runs < <(schedstat "$stampix_pid")
  start=$(date +%s.%N)
  sleep "$period"
  read -r end_ns end_runs < <(schedstat "$stampix_pid")
  awk -v label="$label" -v ns=$((end_ns - start_ns)) -v runs=$((end_runs - start_runs)) \
    -v start="$start" -v now="$(date +%s.%N)" 'BEGIN {
      wall = now - start
      printf "== %s: CPU %.4f%% of one core, %.1f wakeups/s over %.0f s\n",
        label, 100 * ns / 1e9 / wall, runs / wall, wall }'
}

measure "$windows background windows renaming $rate/s each"
kill -STOP "${renamers[@]}"
measure "idle (the background windows stopped)"
kill -CONT "${renamers[@]}"
in_front "$target" || echo "warning: the xterm left the front during the run" >&2
