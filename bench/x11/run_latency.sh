#!/usr/bin/env bash
# Times Stampix from outside on a private Xvfb with openbox: x11_latency_bench
# at a 250 ms and a 1000 ms interval (template "$c - $tt").
# Usage: bench/x11/run_latency.sh BUILD_DIR [ROUNDS] [LAG_SECONDS] [SWEEPS]
set -euo pipefail
build=${1:?usage: run_latency.sh BUILD_DIR [ROUNDS] [LAG_SECONDS] [SWEEPS]}
rounds=${2:-60}
lag=${3:-15}
sweeps=${4:-60}
observer="$build/bench/x11/x11_latency_bench"
stampix="$build/platform/qt/stampix"

source "$(dirname "$0")/../../scripts/lib/processes.sh"
source "$(dirname "$0")/desktop.sh"
dir=$(mktemp -d "${TMPDIR:-/tmp}/stampix-latency.XXXXXX")
trap 'stop_started; rm -rf "$run"' EXIT

# A session's XDG_RUNTIME_DIR is a tmpfs (/run/user/UID), where the caption
# record's fsync before a stamp costs nothing; on a disk it adds a millisecond.
run=$(mktemp -d /dev/shm/stampix-latency-run.XXXXXX 2>/dev/null || mktemp -d "$dir/run.XXXXXX")
chmod 0700 "$run" && mkdir -p "$dir/config/Quillon"
export XDG_RUNTIME_DIR="$run" XDG_CONFIG_HOME="$dir/config" LC_ALL=C.UTF-8
unset WAYLAND_DISPLAY XDG_SESSION_TYPE SESSION_MANAGER
start_bench_desktop "$dir"

for speed in 250 1000; do
  printf '[Stampix]\nFormat=$c - $tt\nSpeed=%s\nRemoveCount=0\n' "$speed" >"$XDG_CONFIG_HOME/Quillon/Stampix.ini"
  "$stampix" /noicon >"$dir/stampix.log" 2>&1 &
  pid=$!
  pids+=("$pid")
  sleep 0.5
  echo "== Speed $speed"
  "$observer" "$rounds" "$lag" "$sweeps"
  kill "$pid"
  wait "$pid" || true
  unset 'pids[-1]'
done
