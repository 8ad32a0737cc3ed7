#!/usr/bin/env bash
# A program that puts its own title back on every change of it (the e2e
# helper title_fighter) in front on a private Xvfb with openbox: how many
# stamps Stampix writes into it per second, and Stampix's CPU share.
# Usage: bench/x11/run_fight.sh BUILD_DIR [SECONDS]   (default 30)
set -euo pipefail
build=${1:?usage: run_fight.sh BUILD_DIR [SECONDS]}
period=${2:-30}
stampix="$build/platform/qt/stampix"
fighter_bin="$build/tests/e2e/x11/title_fighter"

source "$(dirname "$0")/../../scripts/lib/processes.sh"
source "$(dirname "$0")/desktop.sh"
bench_private_dir
start_bench_desktop "$dir"
"$fighter_bin" Fighter >"$dir/fighter.out" &
pids+=($!)
poll 10 "the fighter's window" grep -q '[0-9]' "$dir/fighter.out"
fighter=$(head -n1 "$dir/fighter.out")
poll 10 "the fighter mapped" sh -c "xprop -id $fighter WM_STATE | grep -q 'window state'"
xdotool windowactivate "$fighter"
poll 10 "the fighter in front" sh -c "[ \"\$(xdotool getactivewindow)\" = $fighter ]"

mkdir -p "$XDG_CONFIG_HOME/Quillon"
# shellcheck disable=SC2016 # the template's tokens, not shell variables
printf '[Stampix]\nFormat=$c - $tt\nSpeed=250\nRemoveCount=0\n' >"$XDG_CONFIG_HOME/Quillon/Stampix.ini"
xprop -spy -id "$fighter" _NET_WM_NAME >"$dir/fighter.spy" 2>/dev/null &
pids+=($!)
"$stampix" /noicon >/dev/null 2>&1 &
pid=$!
pids+=("$pid")
poll 20 "the first stamp" grep -q ' - ' "$dir/fighter.spy"

read -r start_ns start_runs < <(schedstat "$pid")
start_writes=$(grep -c ' - ' "$dir/fighter.spy" || true)
start=$(date +%s.%N)
sleep "$period"
read -r end_ns end_runs < <(schedstat "$pid")
end_writes=$(grep -c ' - ' "$dir/fighter.spy" || true)
awk -v ns=$((end_ns - start_ns)) -v runs=$((end_runs - start_runs)) \
  -v writes=$((end_writes - start_writes)) -v first="$start_writes" \
  -v start="$start" -v now="$(date +%s.%N)" 'BEGIN {
    wall = now - start
    printf "== fighting target: %d stamps in the first moment, then %.2f writes/s over %.0f s\n",
      first, writes / wall, wall
    printf "== stampix: CPU %.4f%% of one core, %.1f wakeups/s\n", 100 * ns / 1e9 / wall, runs / wall }'
