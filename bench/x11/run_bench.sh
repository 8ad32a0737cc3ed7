#!/usr/bin/env bash
# Measures the X11 binding on a private Xvfb with openbox and one xterm:
# the Google Benchmark cases of x11_tick_bench, then stampix's CPU share,
# wakeups and resident memory over a period at a 250 ms and a 1 ms interval
# (template "$c - $tt"), and for comparison a shell loop that stamps the
# same window with xdotool every 250 ms.
# Usage: bench/x11/run_bench.sh BUILD_DIR [SECONDS]   (default 60)
set -euo pipefail
build=${1:?usage: run_bench.sh BUILD_DIR [SECONDS]}
period=${2:-60}
bench="$build/bench/x11/x11_tick_bench"
stampix="$build/platform/qt/stampix"

source "$(dirname "$0")/../../scripts/lib/processes.sh"
source "$(dirname "$0")/desktop.sh"
bench_private_dir
start_bench_desktop "$dir"
xterm -T "Bench target" -e sleep 86400 &
xterm_pid=$!
pids+=("$xterm_pid")
poll 20 "the xterm" sh -c "xdotool search --pid $xterm_pid | grep -q ."
target=$(xdotool search --pid "$xterm_pid" | head -n1)
xdotool windowactivate "$target"
poll 10 "the xterm in front" sh -c "[ \"\$(xdotool getactivewindow)\" = $target ]"

echo "== x11_tick_bench"
"$bench" --benchmark_min_time=0.5

rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }
for speed in 250 1; do
  mkdir -p "$XDG_CONFIG_HOME/Quillon"
  printf '[Stampix]\nFormat=$c - $tt\nSpeed=%s\nRemoveCount=0\n' "$speed" >"$XDG_CONFIG_HOME/Quillon/Stampix.ini"
  "$stampix" /noicon >/dev/null 2>&1 &
  pid=$!
  pids+=("$pid")
  poll 20 "the first stamp" sh -c "xdotool getwindowname $target | grep -q ' - '"
  sleep 1
  read -r start_ns start_runs < <(schedstat "$pid")
  start=$(date +%s.%N)
  peak=0
  end=$((SECONDS + period))
  while [ "$SECONDS" -lt "$end" ]; do
    rss=$(rss_kb "$pid")
    [ "$rss" -gt "$peak" ] && peak=$rss
    sleep 1
  done
  read -r end_ns end_runs < <(schedstat "$pid")
  awk -v speed="$speed" -v ns=$((end_ns - start_ns)) -v runs=$((end_runs - start_runs)) \
    -v start="$start" -v now="$(date +%s.%N)" -v peak="$peak" 'BEGIN {
      wall = now - start
      printf "== stampix at %4s ms: CPU %.4f%% of one core, %.1f wakeups/s over %.0f s, peak RSS %.1f MB\n",
        speed, 100 * ns / 1e9 / wall, runs / wall, wall, peak / 1024 }'
  kill "$pid"
  wait "$pid" || true
  unset 'pids[-1]'
done

# The same job done by a shell loop: its own CPU and its children's, which
# the kernel adds to the loop once they have been waited for.
xdotool windowactivate "$target"
bash -c "while :; do xdotool getactivewindow set_window --name \"Bench target - \$(printf '%(%T)T')\"; sleep 0.25; done" &
loop=$!
pids+=("$loop")
ticks() { awk '{print $14 + $15 + $16 + $17}' "/proc/$1/stat"; }
sleep 1
start_ticks=$(ticks "$loop")
start=$(date +%s.%N)
sleep "$period"
awk -v used=$(($(ticks "$loop") - start_ticks)) -v hz="$(getconf CLK_TCK)" -v start="$start" \
  -v now="$(date +%s.%N)" 'BEGIN {
    printf "== xdotool loop at  250 ms: CPU %.4f%% of one core over %.0f s\n",
      100 * used / hz / (now - start), now - start }'
