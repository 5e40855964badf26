#!/usr/bin/env bash
# Runs the state-block fuzzer for a fixed time on a scratch copy of the seed corpus, so the
# repository stays untouched. Exits non-zero when the fuzzer finds a crash; the crashing
# input is left in the scratch directory, whose path is printed.
# Usage: scripts/fuzz-state.sh BUILD_DIR SECONDS [libFuzzer options...]
#   e.g. scripts/fuzz-state.sh build-asan 3600
#        scripts/fuzz-state.sh build-asan 3600 -fork=4 -ignore_crashes=1   (collect every crash)
# The build directory must be configured with clang, -DTARVOK_SANITIZE=address,undefined
# and -DTARVOK_BUILD_FUZZ=ON; the fuzzer target is built here if needed.
set -euo pipefail

if [ $# -lt 2 ]; then
    echo "Usage: $0 BUILD_DIR SECONDS [libFuzzer options...]" >&2
    exit 2
fi

repo="$(cd "$(dirname "$0")/.." && pwd)"
build_dir="$(cd "$1" && pwd)"
seconds="$2"
shift 2

cmake --build "$build_dir" --target tarvok_state_fuzzer

work="$(mktemp -d "${TMPDIR:-/tmp}/tarvok-fuzz-state.XXXXXX")"
mkdir -p "$work/corpus" "$work/artifacts"
cp "$repo"/fuzz/corpus/state/* "$work/corpus/"
if compgen -G "$repo/fuzz/regressions/*" > /dev/null; then
    cp "$repo"/fuzz/regressions/* "$work/corpus/"
fi
echo "Scratch directory: $work"

status=0
"$build_dir/fuzz/tarvok_state_fuzzer" \
    -max_total_time="$seconds" \
    -max_len=8192 \
    -rss_limit_mb=2048 \
    -timeout=10 \
    -print_final_stats=1 \
    -dict="$repo/fuzz/state.dict" \
    -artifact_prefix="$work/artifacts/" \
    "$@" \
    "$work/corpus" || status=$?

if [ "$status" -ne 0 ] || compgen -G "$work/artifacts/*" > /dev/null; then
    echo "Fuzzer found a problem (exit $status); inputs in $work/artifacts:" >&2
    ls -l "$work/artifacts" >&2
    exit 1
fi

rm -rf "$work"
echo "No crash in $seconds s."
