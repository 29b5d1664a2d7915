#!/usr/bin/env bash
# Builds the Debian package tumbla_<version>_<arch>.deb from a fresh build
# (preset package, build/package/), with Debian's hardening flags, and checks
# it with lintian. Usage: package.sh [output directory]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/deps.sh package
out=${1:-$root/build}

rm -rf build/package
# Debian's compiler and linker flags, every hardening feature on.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
echo "Configuring (build/package)..."
CPPFLAGS=$(dpkg-buildflags --get CPPFLAGS) CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  LDFLAGS=$(dpkg-buildflags --get LDFLAGS) cmake --preset package
echo "Building..."
cmake --build build/package -j"$(nproc)"
echo "Packaging..."
(cd build/package && cpack -G DEB)
deb=$(ls build/package/tumbla_*.deb)
mkdir -p "$out"
cp "$deb" "$out/"
deb=$out/$(basename "$deb")

dpkg-deb -I "$deb"
# lintian warns when it runs as root; its verdict is the same.
tags=$(lintian --display-info "$deb" 2>&1 | grep -v 'running with root privileges' || true)
echo "lintian: ${tags:-no tags}"
lintian --fail-on error,warning "$deb" >/dev/null 2>&1 || { echo "lintian found errors or warnings in $deb" >&2; exit 1; }
echo "Package: $deb"
