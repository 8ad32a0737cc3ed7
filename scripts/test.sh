#!/usr/bin/env bash
# Builds everything and runs every test, stage by stage:
#   1. the checks of the tree: every tracked C++ file as clang-format leaves
#      it, no folder including one above it or forming a cycle, every shell
#      script clean under shellcheck
#   2. Linux: unit tests, X11 end-to-end and fault tests (each starts its own Xvfb),
#      then clang-tidy over the production sources
#   3. the desktop matrix: the real binary on nine window managers and desktops
#   4. the same as 2 in a Release build, as a distribution builds it
#   5. the same as 2 under AddressSanitizer and UndefinedBehaviorSanitizer
#   6. Windows: the MinGW cross build, unit and end-to-end tests under Wine,
#      then clang-tidy over the production sources for the Windows target
#   7. the release files: Debian package (installed, run, purged) and the
#      Windows zip and installer (the installer itself is tested under Wine in 6)
#   8. short fuzz runs
# Exits non-zero when any stage fails.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh linux tests windows fuzz packaging desktops

# The soak runs shortened here; run it at full length with
# STAMPIX_SOAK_SECONDS=600 ctest --preset linux -L soak
export STAMPIX_SOAK_SECONDS=${STAMPIX_SOAK_SECONDS:-60}
jobs=$(nproc)

stage() { printf '\n== %s\n' "$1"; }

# End-to-end tests share the machine with everything else a run starts; one
# that fails under that load is run once more, and one that fails twice fails
# its stage. CTest prints both runs; each stage ends with "retried: NAMES".
source scripts/lib/ctest_retry.sh

stage "Format check"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror

stage "Include layers"
python3 scripts/check_includes.py

stage "Shell scripts"
# -x follows each script's source lines, so a library's variables count as set.
git ls-files -z '*.sh' | xargs -0 shellcheck -x -P SCRIPTDIR -S warning

stage "Linux build and tests"
cmake --preset linux >/dev/null
cmake --build --preset linux -j "$jobs"
ctest_with_retry --preset linux

stage "clang-tidy, Linux sources"
bash scripts/tidy.sh build/linux

stage "Desktop matrix"
matrix=$(mktemp -d)
status=0
STAMPIX_MATRIX_REPORT=$matrix ctest_with_retry --preset desktops || status=$?
cat "$matrix"/*.md 2>/dev/null || true
rm -rf "$matrix"
[ "$status" = 0 ]

stage "Release build and tests"
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
ctest_with_retry --preset release

stage "Sanitizers"
bash scripts/test-asan.sh

stage "Windows build and tests under Wine"
cmake --preset mingw >/dev/null
cmake --build --preset mingw -j "$jobs"
# CTest lists each test program's tests by running it under Wine before any
# test runs, and the first run makes the prefix; a first start that fails
# under load would end the stage before a single test. Make the prefix here,
# with one more try.
wine_prefix="$PWD/build/mingw/wine-prefix"
bash cmake/wine-run.sh "$wine_prefix" cmd /c exit 0 >/dev/null 2>&1 ||
  { sleep 5; bash cmake/wine-run.sh "$wine_prefix" cmd /c exit 0 >/dev/null; }
ctest_with_retry --preset mingw

stage "clang-tidy, Windows sources"
bash scripts/tidy.sh build/mingw

stage "Release files"
release_dir=$(bash scripts/release.sh build/release-files | tail -n1)
bash tests/packaging/release_test.sh "$release_dir"
bash tests/packaging/deb_test.sh "$release_dir"/stampix_*_amd64.deb

stage "Fuzzers"
bash scripts/fuzz.sh "${FUZZ_SECONDS:-25}"

stage "All stages passed"
