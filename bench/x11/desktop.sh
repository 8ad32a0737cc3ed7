# shellcheck shell=bash
# The private desktop the X11 benchmarks run on: an Xvfb with openbox, its
# processes added to pids (scripts/lib/processes.sh stops them).
# Usage: source it, then start_bench_desktop DIR   (sets and exports DISPLAY)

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
