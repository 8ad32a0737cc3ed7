#!/usr/bin/env bash
# The window icon inside stampix.exe, read back with icoutils: six images,
# and at 16 pixels, in 16 and in 256 colours, white exactly where the digits
# 12:34 are.
set -euo pipefail
: "${STAMPIX_EXE:?}"
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/stampix-icon.XXXXXX")
trap 'rm -rf "$work"' EXIT

wrestool -x -t 14 "$STAMPIX_EXE" -o "$work" || fail "no icon group in the exe"
ico=$(ls "$work"/*.ico)
[ "$(icotool -l "$ico" | wc -l)" -eq 6 ] || fail "icon images: $(icotool -l "$ico")"
icotool -x -o "$work" "$ico"

expected=".#.###...###.#.#
##...#.#...#.#.#
.#.###....##.###
.#.#...#...#...#
.#.###...###...#
0"
count=0
for png in "$work"/*_16x16x*.png; do
  ink=$(convert "$png" -depth 8 txt:- |
    awk -F'[,:]' 'NR > 1 { ink[$2 * 16 + $1] = ($0 ~ /#FFFFFFFF/) ? "#" : "." }
      END { for (y = 5; y < 10; y++) { row = ""; for (x = 0; x < 16; x++) row = row ink[y * 16 + x]; print row }
            n = 0; for (i in ink) if ((i + 0 < 80 || i + 0 >= 160) && ink[i] == "#") n++; print n }')
  [ "$ink" = "$expected" ] || fail "$(basename "$png") digits:
$ink"
  count=$((count + 1))
done
[ "$count" -eq 2 ] || fail "16-pixel images found: $count"
echo ok
