#!/usr/bin/env bash
# The DSP tests cross-built for arm64 (tests/arm64/cross) and run under qemu-aarch64, where the
# vector code takes its NEON half; one of them compares the effect chain's outputs with those
# the x86-64 Release tree writes, bit for bit.
# Usage: scripts/test-arm64.sh [build|run|all]   (all, the default: build, then run)
# Skips, saying why, when the cross compiler or qemu is not installed.
set -euo pipefail
source "$(dirname "$0")/common.sh"

arm64_dir="${TARVOK_ARM64_BUILD_DIR:-$build_dir-arm64}"

missing=()
command -v aarch64-linux-gnu-g++ > /dev/null || missing+=(g++-aarch64-linux-gnu)
command -v qemu-aarch64 > /dev/null || missing+=(qemu-user)
if [ ${#missing[@]} -gt 0 ]; then
    echo "arm64 tests SKIPPED: ${missing[*]} not installed (scripts/install-deps.sh test installs them)"
    exit 0
fi

echo "== arm64, cross-built and run under qemu-aarch64: $arm64_dir"

build() {
    cmake -S "$repo_root/tests/arm64/cross" -B "$arm64_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$repo_root/cmake/aarch64-linux-gnu.cmake" > /dev/null
    cmake --build "$arm64_dir" --parallel "$jobs"
}

run() {
    local outputs="$arm64_dir/x86-64-outputs.bin"
    build_release tarvok_dsp_outputs
    "$build_dir/tests/arm64/tarvok_dsp_outputs" "$outputs"
    TARVOK_X86_OUTPUTS="$outputs" qemu-aarch64 -L /usr/aarch64-linux-gnu \
        "$arm64_dir/tarvok_arm64_dsp_tests" --gtest_brief=1 --gtest_color=no
}

build_or_run "$@"
