#!/usr/bin/env bash
# Builds the benchmark in Release and runs it pinned to one core; the ratio table is printed
# at the end. Without options it runs every benchmark five times and reports medians, as the
# machine may be busy with other work. Then the built VST3 and LV2 are timed as a host sees
# them (JUCE's hosting, bench/host), against the same oversampler,
# and the window's image reduction against its pixel-by-pixel reference.
# Usage: scripts/bench.sh [BUILD_DIR] [Google Benchmark options, e.g. --benchmark_repetitions=9]
# TARVOK_BENCH_CPU picks the core (default: the last one).
set -euo pipefail

repo="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="${1:-$repo/build-bench}"
shift || true

if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    cmake -S "$repo" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVOK_BUILD_BENCH=ON
fi
cmake --build "$build_dir" --target tarvok_bench tarvok_host_bench tarvok_scaler_bench

if [ "$#" -eq 0 ]; then
    set -- --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
fi

cpu="${TARVOK_BENCH_CPU:-$(($(nproc) - 1))}"
pin=()
if command -v taskset >/dev/null; then
    pin=(taskset -c "$cpu")
fi
"${pin[@]}" "$build_dir/bench/tarvok_bench" "$@"
echo
"${pin[@]}" "$build_dir/bench/tarvok_host_bench"
echo
"${pin[@]}" "$build_dir/bench/tarvok_scaler_bench"
