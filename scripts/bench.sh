#!/usr/bin/env bash
# Builds the benchmark in Release and runs it; the ratio table is printed at the end.
# Usage: scripts/bench.sh [BUILD_DIR] [Google Benchmark options, e.g. --benchmark_repetitions=5]
set -euo pipefail

repo="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${1:-$repo/build-bench}"
shift || true

if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    cmake -S "$repo" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVOK_BUILD_BENCH=ON
fi
cmake --build "$build_dir" --target tarvok_bench
"$build_dir/bench/tarvok_bench" "$@"
