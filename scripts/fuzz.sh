#!/usr/bin/env bash
# Builds the fuzz preset and runs every fuzzer for a bounded time, starting
# from its seed corpus in fuzz/corpus/<name>/ (copied, so the repository's
# seeds stay as they are). Prints the executions per fuzzer; exits non-zero
# when any fuzzer found a failure, keeping the input that caused it.
# Usage: scripts/fuzz.sh [seconds per fuzzer, default 25]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-${FUZZ_SECONDS:-25}}
bash scripts/deps.sh fuzz

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
findings="$PWD/build/fuzz/findings"
mkdir -p "$findings"

status=0
printf '%-24s %12s  %s\n' fuzzer executions result
for binary in build/fuzz/fuzz/*_fuzzer; do
  name=$(basename "$binary")
  corpus="$work/$name"
  mkdir -p "$corpus"
  [ -d "fuzz/corpus/$name" ] && cp fuzz/corpus/"$name"/* "$corpus"/ 2>/dev/null || true
  log="$work/$name.log"
  result=ok
  if ! "$binary" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$findings/$name-" "$corpus" >"$log" 2>&1; then
    result="FAILED (input kept in $findings)"
    status=1
    tail -n 40 "$log" >&2
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  printf '%-24s %12s  %s\n' "$name" "${runs:-?}" "$result"
done
exit "$status"
