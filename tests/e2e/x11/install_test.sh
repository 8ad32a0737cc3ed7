#!/usr/bin/env bash
# cmake --install puts the binary, the desktop entry and the hicolor icons
# in place under a prefix.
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
"$prefix/bin/stampix" --version | grep -q '^Stampix ' || fail "the installed binary does not run"
echo ok
