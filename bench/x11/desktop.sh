# shellcheck shell=bash
# The private desktop the X11 benchmarks run on: an Xvfb with openbox, its
# processes added to pids (scripts/lib/processes.sh stops them).
# Usage: source it, then bench_private_dir (sets dir) and
# start_bench_desktop "$dir"   (sets and exports DISPLAY)

# A fresh folder, named in dir and removed with every process started when
# the script exits, for stampix's runtime and config folders; none of the
# calling desktop's session variables.
bench_private_dir() {
  dir=$(mktemp -d "${TMPDIR:-/tmp}/stampix-bench.XXXXXX")
  trap 'stop_started "$dir"' EXIT
  mkdir -m 0700 "$dir/run" && mkdir -p "$dir/config/Quillon"
  export XDG_RUNTIME_DIR="$dir/run" XDG_CONFIG_HOME="$dir/config" LC_ALL=C.UTF-8
  unset WAYLAND_DISPLAY XDG_SESSION_TYPE
}

start_bench_desktop() {
  local dir=$1
  Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$dir/display" 2>/dev/null &
  pids+=($!)
  poll 20 Xvfb grep -q '[0-9]' "$dir/display"
  DISPLAY=":$(tr -dc 0-9 <"$dir/display")"
  export DISPLAY
  openbox --sm-disable >/dev/null 2>&1 &
  pids+=($!)
  poll 20 openbox sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "# 0x"'
}

# CPU time (ns) and times scheduled in of process $1, summed over its
# threads: fields 1 and 3 of schedstat (/proc/PID/stat counts in 10 ms
# ticks, too coarse).
schedstat() { cat /proc/"$1"/task/*/schedstat | awk '{ns += $1; runs += $3} END {print ns, runs}'; }
