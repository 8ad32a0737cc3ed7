#!/usr/bin/env bash
# ctest_with_retry on a small CTest project: a test that passes only on its
# second run is named, one that always passes or always fails is not, and the
# failing one still fails the call.
set -euo pipefail
source "$(dirname "$0")/../../scripts/lib/ctest_retry.sh"

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cat >"$dir/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(retry_probe NONE)
enable_testing()
add_test(NAME passes_second_time
         COMMAND sh -c "test -e first_run_done || { touch first_run_done; exit 1; }")
add_test(NAME always_passes COMMAND true)
add_test(NAME always_fails COMMAND false)
add_test(NAME also_second_time
         COMMAND sh -c "test -e other_run_done || { touch other_run_done; exit 1; }")
CMAKE
cmake -S "$dir" -B "$dir/build" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
status=0
out=$(cd "$dir/build" && ctest_with_retry) || status=$?
[ "$status" != 0 ] || fail "a test that fails twice left the status 0"
summary=$(grep '^retried: ' <<<"$out") || fail "no summary line in: $out"
[ "$summary" = "retried: passes_second_time also_second_time" ] || fail "summary '$summary'"

rm -f "$dir/build/first_run_done" "$dir/build/other_run_done"
out=$(cd "$dir/build" && ctest_with_retry -R always_passes) || fail "a passing run failed: $out"
[ "$(grep '^retried: ' <<<"$out")" = "retried: none" ] || fail "clean run: $out"
echo "ok"
