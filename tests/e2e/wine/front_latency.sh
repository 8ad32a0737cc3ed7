#!/usr/bin/env bash
# Not a test: how soon Stampix under Wine stamps a window that comes to the
# front, as the helper sees it from outside. Run through ctest's fixture:
#   ctest --preset mingw -R wine_bench_front_latency -V
source "$(dirname "$0")/common.sh"
rounds=${STAMPIX_LATENCY_ROUNDS:-30}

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
printf '%s\n' "${samples[@]}" | sort -g | awk '{v[NR] = $1} END {
  p99 = int(NR * 0.99 + 0.999); if (p99 < 1) p99 = 1
  printf "-- Wine: in front -> stamped: n=%d p50 %.1f ms p99 %.1f ms max %.1f ms\n", NR, v[int((NR + 1) / 2)], v[p99], v[NR] }'
