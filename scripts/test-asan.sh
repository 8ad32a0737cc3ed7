#!/usr/bin/env bash
# Builds the linux-asan preset (AddressSanitizer + UBSan) and runs every test
# under it. Sanitizer reports go to files as well as stderr, so a report from
# a process whose exit status no test looks at (a front end stopped by an
# end-to-end script) still fails this stage.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh linux tests
source scripts/lib/ctest_retry.sh

reports=$(mktemp -d)
trap 'rm -rf "$reports"' EXIT

supp="$PWD/tests/sanitizers/lsan.supp"
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:log_exe_name=1:log_path=$reports/asan"
export LSAN_OPTIONS="suppressions=$supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_exe_name=1:log_path=$reports/ubsan"

cmake --preset linux-asan >/dev/null
cmake --build --preset linux-asan -j "$(nproc)"
status=0
ctest_with_retry --preset linux-asan "$@" || status=$?

if compgen -G "$reports/*" >/dev/null; then
  echo "== sanitizer reports:" >&2
  for f in "$reports"/*; do
    echo "--- $(basename "$f")" >&2
    cat "$f" >&2
  done
  status=1
fi
exit "$status"
