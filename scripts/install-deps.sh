#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when any is missing.
# Usage: scripts/install-deps.sh [build|test]   (test includes build)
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

packages=("${build_packages[@]}")
if [ "${1:-build}" = "test" ]; then
    packages+=("${test_packages[@]}")
fi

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
