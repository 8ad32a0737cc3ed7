#!/usr/bin/env bash
# Builds every release file into one folder named with the version:
#   out/stampix-VERSION/stampix_VERSION_amd64.deb        Debian package
#   out/stampix-VERSION/stampix-VERSION-windows-x64.zip  stampix.exe, README, LICENSE
#   out/stampix-VERSION/stampix-VERSION-setup.exe        per-user Windows installer
#   out/stampix-VERSION/release-notes.md, SHA256SUMS
# Usage: scripts/release.sh [output folder]   (default: out)
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh linux windows packaging
jobs=$(nproc)

# Release builds of their own, without tests: what a packager builds.
cmake -S . -B build/release-linux -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DSTAMPIX_BUILD_TESTS=OFF >/dev/null
cmake --build build/release-linux -j "$jobs"
cmake -S . -B build/release-mingw -G Ninja --toolchain cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DSTAMPIX_FRONTEND=win32 -DSTAMPIX_BUILD_TESTS=OFF >/dev/null
cmake --build build/release-mingw -j "$jobs"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/release-linux/CMakeCache.txt)
[ -n "$version" ] || { echo "release.sh: no project version in the build" >&2; exit 1; }
out="${1:-out}/stampix-$version"
rm -rf "$out"
mkdir -p "$out"

(cd build/release-linux && cpack -G DEB >/dev/null)
cp "build/release-linux/stampix_${version}_amd64.deb" "$out/"
cp "build/release-mingw/packaging/stampix-$version-setup.exe" "$out/"

stage=$(mktemp -d "${TMPDIR:-/tmp}/stampix-zip.XXXXXX")
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/stampix-$version"
cp build/release-mingw/platform/win32/stampix.exe "$stage/stampix-$version/"
cp README.md "$stage/stampix-$version/README.md"
cp LICENSE "$stage/stampix-$version/LICENSE.txt"
zip="$(pwd)/$out/stampix-$version-windows-x64.zip"
(cd "$stage" && cmake -E tar cf "$zip" --format=zip "stampix-$version")

cp CHANGELOG.md "$out/release-notes.md"
(cd "$out" && sha256sum ./*.deb ./*.exe ./*.zip >SHA256SUMS)
echo "$out"
