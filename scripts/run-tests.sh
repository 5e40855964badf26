#!/usr/bin/env bash
# Builds everything and runs every test: the unit, window, host, renderer, real-time and
# stress suites (under a virtual display), the DSP tests cross-built for arm64 under qemu,
# the Windows build under Wine, then the sanitizer runs and a short fuzz run.
# Every part runs even when an earlier one fails; the exit status reports any failure.
set -euo pipefail
source "$(dirname "$0")/common.sh"

"$repo_root/scripts/install-deps.sh" test
# Every setting the run depends on is given, whatever an earlier configuration left in the
# cache (scripts/run-main.sh leaves the tests out of a tree it creates).
configure_release -DTARVOK_BUILD_TESTS=ON -DTARVOK_BUILD_TOOLS=ON -DTARVOK_BUILD_BENCH=ON \
    -DTARVOK_BUILD_FUZZ=OFF -DTARVOK_SANITIZE=
build_release

# The tests leave cores idle while they wait on windows, processes and each other: the
# ThreadSanitizer tree, which the sanitizer run tests first, builds meanwhile, at lower
# priority so that the tests keep theirs.
sanitizers="$repo_root/scripts/test-sanitizers.sh"
nice -n 10 "$sanitizers" build tsan > /dev/null 2>&1 &
tsan_build=$!
# So does the arm64 cross build of the DSP tests.
arm64="$repo_root/scripts/test-arm64.sh"
nice -n 10 "$arm64" build > /dev/null 2>&1 &
arm64_build=$!
# And the Windows cross build, with the libraries it cross-builds once.
windows="$repo_root/scripts/test-windows.sh"
nice -n 10 "$windows" build > /dev/null 2>&1 &
windows_build=$!

status=0
(cd "$build_dir" && with_virtual_display \
    ctest --output-on-failure --no-tests=error --parallel "$jobs" --timeout 900) || status=$?

# What failed to build in the background shows again, with its messages, when the arm64,
# Windows and sanitizer runs build their trees.
wait "$tsan_build" "$arm64_build" "$windows_build" || true
"$arm64" all || status=$?
"$windows" all || status=$?
"$sanitizers" all || status=$?
exit "$status"
