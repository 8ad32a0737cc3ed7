#!/usr/bin/env bash
# Not a test: how soon Stampix under Wine stamps a window that comes to the
# front, brought there by a program or by a click through Wine's X window,
# and a window that renames itself, as the helper sees it from outside. With E2E_EVENTS_ONLY=1 on the path Windows takes. Run through
# ctest's fixture:
#   ctest --preset mingw -R 'wine_bench_(events_)?front_latency' -V
source "$(dirname "$0")/common.sh"
rounds=${STAMPIX_LATENCY_ROUNDS:-30}

# percentiles LABEL: p50, p99 and max of the numbers on standard input.
percentiles() {
  sort -g | awk -v label="$1" '{v[NR] = $1} END {
    p99 = int(NR * 0.99 + 0.999); if (p99 < 1) p99 = 1
    printf "-- Wine (%s): %s: n=%d p50 %.1f ms p99 %.1f ms max %.1f ms\n", ENVIRON["path_name"], label,
      NR, v[int((NR + 1) / 2)], v[p99], v[NR] }'
}
export path_name

start_stampix
open_target a "Latency one"
wait_for 10 "a stamped" stamped_as a "Latency one"
open_target b "Latency two"
wait_for 10 "b stamped" stamped_as b "Latency two"
samples=()
for ((i = 0; i < rounds; i++)); do
  name=$([ $((i % 2)) -eq 0 ] && echo a || echo b)
  ms=$(helper front-latency "$name") || fail "window $name not stamped within 3 s of coming to the front"
  samples+=("$ms")
  sleep 0.$((RANDOM % 4 + 1))
done
printf '%s\n' "${samples[@]}" | percentiles "in front -> stamped"

# The same after a pause, when a watch that backs off looks least often.
samples=()
for ((i = 0; i < ${STAMPIX_IDLE_ROUNDS:-10}; i++)); do
  sleep 2
  name=$([ $((i % 2)) -eq 0 ] && echo a || echo b)
  ms=$(helper front-latency "$name") || fail "window $name not stamped within 3 s of coming to the front"
  samples+=("$ms")
done
printf '%s\n' "${samples[@]}" | percentiles "in front after 2 s idle -> stamped"

# Brought to the front as a person does it, by a click on it that goes
# through the X server and Wine's input path; side by side, so that each
# can be clicked. (Alt+Tab switches nothing under Wine 8.)
helper move a 20 80 || fail "could not move a"
helper move b 520 80 || fail "could not move b"
samples=()
for ((i = 0; i < ${STAMPIX_IDLE_ROUNDS:-10}; i++)); do
  sleep 2
  if helper in-front a; then name=b x=760; else name=a x=260; fi
  wine "$E2E_HELPER" input-front-latency "$name" </dev/null >"$work/click.out" 2>/dev/null &
  clicker=$!
  pids+=("$clicker")
  wait_for 20 "the helper to wait for $name" grep -q waiting "$work/click.out"
  xdotool mousemove "$x" 200 click 1
  wait "$clicker" || fail "window $name not in front after a click, or not stamped within 3 s"
  samples+=("$(tr -d '\r' <"$work/click.out" | tail -n 1)")
done
printf '%s\n' "${samples[@]}" | percentiles "clicked to the front after 2 s idle -> stamped"

# The window in front renames itself; a rename not stamped within 3 s is lost.
helper front a
wait_for 10 "a stamped again" stamped_as a "Latency one"
renames=()
lost=0
for ((i = 1; i <= rounds; i++)); do
  if ms=$(helper rename-latency a "$i"); then renames+=("$ms"); else lost=$((lost + 1)); fi
  sleep 0.$((RANDOM % 4 + 1))
done
[ "${#renames[@]}" -gt 0 ] || fail "no rename was stamped"
printf '%s\n' "${renames[@]}" | percentiles "renamed -> stamped"
note "Wine ($path_name): renames lost: $lost of $rounds"
