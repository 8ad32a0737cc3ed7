#!/usr/bin/env bash
# Builds everything and runs every test, stage by stage:
#   1. Linux: unit tests, X11 end-to-end and fault tests (each starts its own Xvfb)
#   2. the desktop matrix: the real binary on nine window managers and desktops
#   3. the same as 1 under AddressSanitizer and UndefinedBehaviorSanitizer
#   4. Windows: the MinGW cross build, unit and end-to-end tests under Wine
#   5. short fuzz runs
# Exits non-zero when any stage fails.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh linux windows fuzz desktops

# The soak runs shortened here; run it at full length with
# STAMPIX_SOAK_SECONDS=600 ctest --preset linux -L soak
export STAMPIX_SOAK_SECONDS=${STAMPIX_SOAK_SECONDS:-60}
jobs=$(nproc)

stage() { printf '\n== %s\n' "$1"; }

stage "Linux build and tests"
cmake --preset linux >/dev/null
cmake --build --preset linux -j "$jobs"
ctest --preset linux

stage "Desktop matrix"
matrix=$(mktemp -d)
status=0
STAMPIX_MATRIX_REPORT=$matrix ctest --preset desktops || status=$?
cat "$matrix"/*.md 2>/dev/null || true
rm -rf "$matrix"
[ "$status" = 0 ]

stage "Sanitizers"
bash scripts/test-asan.sh

stage "Windows build and tests under Wine"
cmake --preset mingw >/dev/null
cmake --build --preset mingw -j "$jobs"
ctest --preset mingw

stage "Fuzzers"
bash scripts/fuzz.sh "${FUZZ_SECONDS:-25}"

stage "All stages passed"
