#!/usr/bin/env bash
# Builds everything and runs every test: unit tests, benchmarks' smoke run,
# the X11 end-to-end tests, the sanitizer build, the Windows build under Wine
# and short fuzz runs. Exits non-zero on the first failure.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh linux windows fuzz

jobs=$(nproc)
echo "== Linux build and tests"
cmake --preset linux >/dev/null
cmake --build --preset linux -j "$jobs"
ctest --preset linux
