#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
# Usage: scripts/install-deps.sh [build|test|windows]   (test includes build and windows)
set -euo pipefail

build_packages=(
    juce-modules-source cmake g++ make ninja-build pkg-config
    libflac-dev libogg-dev libvorbis-dev zlib1g-dev libpng-dev libjpeg-dev libebur128-dev
    libasound2-dev libjack-jackd2-dev libfreetype-dev libfontconfig1-dev libx11-dev libxext-dev
    libxrandr-dev libxinerama-dev libxcursor-dev libgl-dev libgl1-mesa-dev lv2-dev
    fonts-dejavu-core groff ghostscript
)
test_packages=(
    libgtest-dev libbenchmark-dev xvfb x11-utils xauth libgl1-mesa-dri imagemagick
    xserver-xorg-core xserver-xorg-video-dummy dconf-cli
    clang libclang-rt-14-dev llvm-14 lld jackd2
    liblilv-dev lilv-utils sordi
    ardour
    g++-aarch64-linux-gnu qemu-user
)
# The Windows cross build and its tests under Wine (scripts/test-windows.sh); dpkg-dev unpacks
# the libraries' Debian source packages.
windows_packages=(
    g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine64 dpkg-dev xvfb xauth imagemagick
)

case "${1:-build}" in
    build) packages=("${build_packages[@]}") ;;
    test) packages=("${build_packages[@]}" "${test_packages[@]}" "${windows_packages[@]}") ;;
    windows) packages=("${windows_packages[@]}") ;;
    *) echo "usage: $0 [build|test|windows]" >&2; exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    as_root=()
else
    as_root=(sudo)
fi
# Noninteractive also answers jackd2's question about real-time limits with its default (no).
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
