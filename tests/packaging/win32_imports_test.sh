#!/usr/bin/env bash
# Every function stampix.exe imports exists on the oldest Windows its
# manifest says it supports: an import newer than that keeps the exe from
# starting there at all ("entry point not found"), long before any code of
# ours could fall back.
#   win32_imports_test.sh OBJDUMP EXE MANIFEST TABLE
# OBJDUMP: the MinGW objdump; TABLE: win32_imports.tsv beside this script.
set -euo pipefail
objdump=$1 exe=$2 manifest=$3 table=$4

# Windows names of the table, in order, and the supportedOS ids of manifests.
version_of() {
  case "$1" in
    2000) echo 5.0 ;;
    XP) echo 5.1 ;;
    XP64) echo 5.2 ;;
    Vista) echo 6.0 ;;
    7) echo 6.1 ;;
    8) echo 6.2 ;;
    8.1) echo 6.3 ;;
    10) echo 10.0.10240 ;;
    10-*) echo "10.0.$(windows10_build "${1#10-}")" ;;
    *) return 1 ;;
  esac
}
windows10_build() {
  case "$1" in
    1507) echo 10240 ;; 1511) echo 10586 ;; 1607) echo 14393 ;; 1703) echo 15063 ;;
    1709) echo 16299 ;; 1803) echo 17134 ;; 1809) echo 17763 ;; *) return 1 ;;
  esac
}
declare -A supported_os=(
  ["e2011457-1546-43c5-a5fe-008deee3d3f0"]=Vista
  ["35138b9a-5d96-4fbd-8e2d-a2440225f93a"]=7
  ["4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38"]=8
  ["1f676c76-80e1-4239-95bb-83d0f6d0da78"]=8.1
  ["8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a"]=10
)

oldest="" oldest_version=""
while read -r id; do
  name=${supported_os[${id,,}]:-}
  [ -n "$name" ] || { echo "FAIL: the manifest names an unknown supportedOS {$id}" >&2; exit 1; }
  version=$(version_of "$name")
  if [ -z "$oldest" ] || [ "$(printf '%s\n%s\n' "$version" "$oldest_version" | sort -V | head -1)" = "$version" ]; then
    oldest=$name oldest_version=$version
  fi
done < <(grep -o 'supportedOS Id="{[^}]*}"' "$manifest" | sed 's/.*{\(.*\)}.*/\1/')
[ -n "$oldest" ] || { echo "FAIL: the manifest names no supported system" >&2; exit 1; }

declare -A needs=()
while IFS=$'\t' read -r dll function windows; do
  [[ -z "$dll" || "$dll" == \#* ]] && continue
  version_of "$windows" >/dev/null || { echo "FAIL: table: unknown Windows '$windows' for $function" >&2; exit 1; }
  needs["$dll:$function"]=$windows
done <"$table"

imports=$("$objdump" -p "$exe" | awk '/DLL Name:/ { dll = tolower($3); next }
  dll && /^\t[0-9a-f]+\t +[0-9]+  / { print dll "\t" $3 }' | sort -u)
[ -n "$imports" ] || { echo "FAIL: no imports read from $exe" >&2; exit 1; }

failures=0 count=0
while IFS=$'\t' read -r dll function; do
  count=$((count + 1))
  windows=${needs["$dll:$function"]:-${needs["$dll:*"]:-}}
  if [ -z "$windows" ]; then
    echo "FAIL: $dll $function is not in $(basename "$table"); add it with the oldest Windows that has it"
    failures=$((failures + 1))
    continue
  fi
  version=$(version_of "$windows")
  if [ "$(printf '%s\n%s\n' "$version" "$oldest_version" | sort -V | tail -1)" != "$oldest_version" ]; then
    echo "FAIL: $dll $function needs Windows $windows; the manifest supports Windows $oldest"
    failures=$((failures + 1))
  fi
done <<<"$imports"
echo "-- $count imports checked against Windows $oldest, the oldest the manifest supports; $failures too new or unknown"
[ "$failures" -eq 0 ]
