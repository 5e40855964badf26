#!/usr/bin/env bash
# The long stress run: builds the stress program in the Release tree and drives the
# processor for SECONDS (default 300) with a random seed, or with SEED to replay a failure.
# Usage: scripts/stress.sh [SECONDS [SEED]]
set -euo pipefail
source "$(dirname "$0")/common.sh"

seconds="${1:-300}"
seed=("${@:2}")

if [ ! -f "$build_dir/build.ninja" ]; then
    cmake -S "$repo_root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build_dir" --parallel "$jobs" --target tarvok_stress

with_virtual_display "$build_dir/tests/stress/tarvok_stress" "$seconds" "${seed[@]}"
