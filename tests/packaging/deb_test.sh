#!/usr/bin/env bash
# The Debian package as a user meets it: lintian finds no error, it installs
# with apt-get (pulling its dependencies), the installed program stamps and
# restores an xterm, says its version and has a manual page, and a purge
# leaves none of its files behind.
# Usage: tests/packaging/deb_test.sh PATH/stampix_VERSION_amd64.deb   (as root, or with sudo)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
deb=$(realpath "$1")
fail() { echo "FAIL: $*" >&2; exit 1; }
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

version=$(dpkg-deb -f "$deb" Version)
[ "$(basename "$deb")" = "stampix_${version}_amd64.deb" ] || fail "file name does not carry version $version"

# Errors fail; warnings and notes are shown.
lintian --fail-on error --tag-display-limit 0 "$deb" 2>&1 | grep -v 'running with root privileges' || true
lintian --fail-on error "$deb" >/dev/null 2>&1 || fail "lintian reports errors"

contents=$(mktemp -d "${TMPDIR:-/tmp}/stampix-deb.XXXXXX")
trap 'rm -rf "$contents"' EXIT
dpkg-deb -x "$deb" "$contents"
appstreamcli validate --no-net "$contents"/usr/share/metainfo/*.metainfo.xml || fail "metainfo invalid"
grep -q "<release version=\"$version\"" "$contents"/usr/share/metainfo/*.metainfo.xml ||
  fail "metainfo names another release"
# Dependencies come from the binary, not from a hand-written list.
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "no computed Qt dependency"

if dpkg-query -W -f='${Status}' stampix 2>/dev/null | grep -q 'install ok installed'; then
  $SUDO apt-get purge -y -qq stampix >/dev/null
fi
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "$deb" >/dev/null ||
  fail "apt-get cannot install the package"
files=$(dpkg-query -L stampix | while read -r f; do [ -f "$f" ] && echo "$f"; done)

[ "$(/usr/bin/stampix --version)" = "Stampix $version" ] || fail "installed --version: $(/usr/bin/stampix --version)"
page=$(MANWIDTH=80 man -P cat stampix 2>/dev/null) || fail "man stampix does not render"
grep -Eq 'stampix +- +write +the +current +time' <<<"$page" || fail "man page without its name line"
grep -q '/noicon' <<<"$page" || fail "man page without the options"
# The desktop entry and icons where desktops look for them.
grep -qx 'Exec=stampix' /usr/share/applications/stampix.desktop || fail "no desktop entry"
[ -f /usr/share/icons/hicolor/48x48/apps/stampix.png ] || fail "no hicolor icon"

STAMPIX_BIN=/usr/bin/stampix bash "$here/../e2e/x11/stamp_and_restore_test.sh" ||
  fail "the installed binary does not stamp and restore"
STAMPIX_BIN=/usr/bin/stampix bash "$here/../e2e/x11/sigterm_saves_and_restores_test.sh" ||
  fail "the installed binary does not end in order"

$SUDO apt-get purge -y -qq stampix >/dev/null || fail "purge failed"
! dpkg-query -W -f='${Status}' stampix 2>/dev/null | grep -q 'installed' || fail "still installed after purge"
while read -r f; do
  [ ! -e "$f" ] || fail "left behind after purge: $f"
done <<<"$files"
echo "ok: stampix $version installed, ran and purged"
