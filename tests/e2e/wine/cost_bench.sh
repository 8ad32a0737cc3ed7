#!/usr/bin/env bash
# Not a test: what Stampix under Wine costs, printed as figures.
#   cost_bench.sh idle    a stamped window in front, nothing else happening:
#                         Stampix's and wineserver's share of a core, and
#                         Stampix's wake-ups per second
#   cost_bench.sh moving  the same while the mouse moves over the desktop
#                         (100 moves a second through the X server, no
#                         button): what input passing through Wine costs
#   cost_bench.sh fight   a window that puts its own caption back after
#                         every write (and says so with a WinEvent): writes
#                         per second that reach it, and the same shares
#   cost_bench.sh label   a window that draws its own title bar in front, the
#                         time label over it, Speed 250: the same shares
# With E2E_EVENTS_ONLY=1 on the path Windows takes. Run through ctest:
#   ctest --preset mingw -R 'wine_bench_(events_)?(idle|moving|fight)' -V
source "$(dirname "$0")/common.sh"
mode=${1:?idle or fight}
seconds=${STAMPIX_COST_SECONDS:-10}

# CPU nanoseconds and times scheduled of all threads of PID (schedstat is
# exact; /proc/PID/stat counts in 10 ms ticks, too coarse here).
schedstat() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ns += $1; runs += $3} END {print ns + 0, runs + 0}'; }

# The wineserver of this test's prefix; others may run on the machine.
our_wineserver() {
  local pid
  for pid in $(pgrep -x wineserver64 || true) $(pgrep -x wineserver || true); do
    if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX"; then
      echo "$pid"
      return 0
    fi
  done
  return 1
}

[ "$mode" = label ] && set_registry Speed 250
start_stampix
server=$(our_wineserver) || fail "no wineserver for $WINEPREFIX"
case "$mode" in
  idle | moving)
    open_target a "Quiet window"
    wait_for 10 "a stamped" stamped_as a "Quiet window"
    ;;
  fight)
    wine "$E2E_HELPER" open-fighting f "$(hex "Fighting window")" </dev/null >"$work/target-f.log" 2>&1 &
    pids+=($!)
    wait_for 20 "f in front" helper in-front f
    wait_for 10 "f written by Stampix" test "$(helper writes f)" -gt 0
    ;;
  label)
    if [ "${E2E_EVENTS_ONLY:-0}" = 1 ]; then kind=raising; else kind=plain; fi
    wine "$E2E_TITLE_BAR_HELPER" open f "$kind" </dev/null >"$work/target-f.log" 2>&1 &
    pids+=($!)
    wait_for 20 "f in front" helper in-front f
    label_shown() { wine "$E2E_TITLE_BAR_HELPER" label </dev/null >/dev/null 2>&1; }
    wait_for 10 "the label over f" label_shown
    ;;
  *) fail "unknown mode $mode" ;;
esac
sleep 2  # past the start and the first stamps
read -r stampix_ns0 stampix_runs0 < <(schedstat "$stampix_pid")
read -r server_ns0 _ < <(schedstat "$server")
[ "$mode" = fight ] && writes0=$(helper writes f)
# Sampled during the fight: how often the caption is seen unstamped.
unstamped=0 samples=0
start=$(date +%s%N)
if [ "$mode" = fight ]; then
  end=$((start + seconds * 1000000000))
  while [ "$(date +%s%N)" -lt "$end" ]; do
    samples=$((samples + 1))
    stamped_as f "Fighting window" || unstamped=$((unstamped + 1))
    sleep 0.2
  done
elif [ "$mode" = moving ]; then
  # One xdotool for all the moves: a back and forth over the window.
  moves=$((seconds * 100))
  steps=()
  for ((i = 0; i < moves; i++)); do
    steps+=(mousemove $((200 + (i % 200) * 2)) $((150 + (i % 50))) sleep 0.01)
  done
  xdotool "${steps[@]}"
else
  sleep "$seconds"
fi
elapsed_ns=$(($(date +%s%N) - start))
read -r stampix_ns1 stampix_runs1 < <(schedstat "$stampix_pid")
read -r server_ns1 _ < <(schedstat "$server")
awk -v path="$path_name" -v mode="$mode" -v t="$elapsed_ns" -v s0="$stampix_ns0" -v s1="$stampix_ns1" \
  -v r0="$stampix_runs0" -v r1="$stampix_runs1" -v w0="$server_ns0" -v w1="$server_ns1" 'BEGIN {
  printf "-- Wine (%s), %s: Stampix %.3f %% of a core, %.1f wake-ups/s; wineserver %.3f %% of a core (over %.1f s)\n",
    path, mode, 100 * (s1 - s0) / t, (r1 - r0) * 1e9 / t, 100 * (w1 - w0) / t, t / 1e9 }'
if [ "$mode" = moving ]; then
  awk -v n="$moves" -v t="$elapsed_ns" -v r0="$stampix_runs0" -v r1="$stampix_runs1" 'BEGIN {
    printf "-- mouse: %.0f moves/s, %.2f Stampix wake-ups per move\n", n * 1e9 / t, (r1 - r0) / n }'
fi
if [ "$mode" = fight ]; then
  writes1=$(helper writes f)
  awk -v path="$path_name" -v n="$((writes1 - writes0))" -v t="$elapsed_ns" -v u="$unstamped" -v k="$samples" 'BEGIN {
    printf "-- Wine (%s), fight: %.1f writes/s to the window that puts its caption back; unstamped in %d of %d looks\n",
      path, n * 1e9 / t, u, k }'
fi
# The wineserver also serves the desktop and the helpers; its share is an
# upper bound of what Stampix makes it do.
