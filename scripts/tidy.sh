#!/usr/bin/env bash
# clang-tidy with the tree's .clang-tidy over the production sources (not
# tests, benchmarks, fuzzers or generated files) of a compile database, the
# linux or the mingw preset's; any finding fails.
# Usage: scripts/tidy.sh [BUILD_DIR]   (default: build/linux)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/linux}
database=$build/compile_commands.json
[ -f "$database" ] || { echo "tidy.sh: no $database; configure the preset first" >&2; exit 2; }

sources=$(python3 - "$database" "$PWD" <<'PY'
import json, os, sys
database, root = sys.argv[1], sys.argv[2]
skip = tuple(os.path.join(root, d) + os.sep for d in ("tests", "bench", "fuzz", "build"))
files = {os.path.realpath(os.path.join(e["directory"], e["file"])) for e in json.load(open(database))}
print("\n".join(sorted(f for f in files if f.startswith(root + os.sep) and not f.startswith(skip)
                       and f.endswith(".cpp"))))
PY
)
# A MinGW database: clang parses for the Windows target with the cross
# compiler's C++ and Windows headers, but its own compiler headers (GCC's
# intrinsics are not clang's).
extra=()
compiler=$(python3 -c 'import json, shlex, sys; e = json.load(open(sys.argv[1]))[0]; print((e.get("arguments") or shlex.split(e["command"]))[0])' "$database")
if [[ "$compiler" == *mingw32* ]]; then
  extra+=(--extra-arg=--target=x86_64-w64-mingw32)
  while read -r dir; do
    case "$dir" in
      */x86_64-w64-mingw32/include | */c++*) extra+=("--extra-arg=-isystem$dir") ;;
    esac
  done < <(echo | "$compiler" -std=c++20 -E -x c++ - -v 2>&1 |
    sed -n '/#include <...> search starts here:/,/End of search list/s/^ //p')
fi

count=$(wc -l <<<"$sources")
echo "tidy.sh: $count files of $database"
# Each file alone, as many at once as there are cores; xargs fails when any does.
tr '\n' '\0' <<<"$sources" |
  xargs -0 -P "$(nproc)" -n 1 clang-tidy -p "$build" --quiet --warnings-as-errors='*' "${extra[@]}" 2>&1 |
  { grep -v '^[0-9]* warnings\? generated\.$' || true; }
