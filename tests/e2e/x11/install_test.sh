#!/usr/bin/env bash
# cmake --install puts the binary, the desktop entry and the hicolor icons
# in place under a prefix; the 16-pixel icon shows its digits.
set -euo pipefail
: "${STAMPIX_BUILD_DIR:?}"
fail() { echo "FAIL: $*" >&2; exit 1; }
prefix=$(mktemp -d "${TMPDIR:-/tmp}/stampix-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT

cmake --install "$STAMPIX_BUILD_DIR" --prefix "$prefix" --component Unspecified >/dev/null
[ -x "$prefix/bin/stampix" ] || fail "no binary"
desktop="$prefix/share/applications/stampix.desktop"
grep -qx 'Exec=stampix' "$desktop" || fail "desktop entry without Exec"
grep -qx 'Icon=stampix' "$desktop" || fail "desktop entry without Icon"
for size in 16 24 32 48 64 128; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/stampix.png"
  [ -f "$png" ] || fail "no ${size}px icon"
  [ "$(identify -format '%wx%h' "$png")" = "${size}x${size}" ] || fail "${size}px icon has the wrong size"
done
# The 16-pixel icon shows "12:34": white exactly where the digits are.
ink=$(convert "$prefix/share/icons/hicolor/16x16/apps/stampix.png" -depth 8 txt:- |
  awk -F'[,:]' 'NR > 1 { ink[$2 * 16 + $1] = ($0 ~ /#FFFFFFFF/) ? "#" : "." }
    END { for (y = 5; y < 10; y++) { row = ""; for (x = 0; x < 16; x++) row = row ink[y * 16 + x]; print row }
          n = 0; for (i in ink) if ((i + 0 < 80 || i + 0 >= 160) && ink[i] == "#") n++; print n }')
expected=".#.###...###.#.#
##...#.#...#.#.#
.#.###....##.###
.#.#...#...#...#
.#.###...###...#
0"
[ "$ink" = "$expected" ] || fail "16px icon digits:
$ink"
"$prefix/bin/stampix" --version | grep -q '^Stampix ' || fail "the installed binary does not run"
echo ok
