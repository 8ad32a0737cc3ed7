#!/usr/bin/env bash
# The release folder that scripts/release.sh makes: every file named with the
# one project version, which the Debian package, the exe's version resource
# and manifest, and the release notes all carry; the zip holds the exe, the
# README and the licence.
# Usage: tests/packaging/release_test.sh out/stampix-VERSION
set -euo pipefail
dir=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
version=${dir##*/stampix-}
[[ "$version" =~ ^[0-9]+\.[0-9]+$ ]] || fail "folder $dir not named stampix-VERSION"

for file in "stampix_${version}_amd64.deb" "stampix-$version-setup.exe" \
    "stampix-$version-windows-x64.zip" release-notes.md SHA256SUMS; do
  [ -s "$dir/$file" ] || fail "missing: $file"
done
(cd "$dir" && sha256sum --quiet -c SHA256SUMS) || fail "checksums do not match"
[ "$(dpkg-deb -f "$dir/stampix_${version}_amd64.deb" Version)" = "$version" ] || fail "package version"
[ "$(sed -n 's/^## //p' "$dir/release-notes.md" | head -n1)" = "$version" ] ||
  fail "the release notes do not begin with $version"

unpacked=$(mktemp -d "${TMPDIR:-/tmp}/stampix-release.XXXXXX")
trap 'rm -rf "$unpacked"' EXIT
(cd "$unpacked" && cmake -E tar xf "$(realpath "$OLDPWD/$dir")/stampix-$version-windows-x64.zip")
for file in stampix.exe README.md LICENSE.txt; do
  [ -s "$unpacked/stampix-$version/$file" ] || fail "zip without $file"
done
exe=$unpacked/stampix-$version/stampix.exe
# RT_MANIFEST (24) and RT_VERSION (16), read from outside with icoutils.
wrestool -x --raw -t 24 "$exe" | grep -q "name=\"Quillon.Stampix\" version=\"$version.0.0\"" ||
  fail "the manifest names another version"
wrestool -x --raw -t 16 "$exe" | iconv -c -f UTF-16LE -t UTF-8 2>/dev/null | tr -d "\0" |
  grep -aq "ProductVersion$version" || fail "the version resource names another version"
echo "ok: release $version"
