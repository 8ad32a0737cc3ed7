# shellcheck shell=bash
# CTest with one more run for a test that fails, as the test stages use it;
# the tests that needed that second run are named afterwards, so a flaky
# test does not pass unseen. Source it, then
#   ctest_with_retry CTEST-ARGUMENTS...
# which prints CTest's own output, then "retried: NAMES" (or "retried: none"),
# and returns CTest's status.

# retried_in LOG: the tests of a CTest output that failed a run and then
# passed, one line each, in the order they first failed.
retried_in() {
  awk '
    match($0, /Test +#[0-9]+: [^ ]+ /) {
      split(substr($0, RSTART, RLENGTH), part, ": ")
      name = part[2]; sub(/ +$/, "", name)
      if ($0 ~ /\*\*\*|Not Run/) {
        if (!(name in failed)) { failed[name] = 1; order[++count] = name }
      } else if ($0 ~ / Passed /) {
        passed[name] = 1
      }
    }
    END { for (i = 1; i <= count; i++) if (order[i] in passed) print order[i] }
  ' "$1"
}

ctest_with_retry() {
  local log status retried
  log=$(mktemp)
  # The status goes through a file: a failing pipeline would end a caller
  # running under errexit before the summary.
  {
    status=0
    ctest "$@" --repeat until-pass:2 2>&1 || status=$?
    echo "$status" >"$log.status"
  } | tee "$log"
  status=$(cat "$log.status")
  retried=$(retried_in "$log" | paste -sd ' ' -)
  printf '\nretried: %s\n' "${retried:-none}"
  rm -f "$log" "$log.status"
  return "$status"
}
