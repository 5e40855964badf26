#!/usr/bin/env bash
# Builds everything and runs every test: the unit, window, host, renderer, real-time and
# stress suites (under a virtual display), then the sanitizer runs and a short fuzz run.
set -euo pipefail
source "$(dirname "$0")/common.sh"

"$repo_root/scripts/install-deps.sh" test
# Every setting the run depends on is given, whatever an earlier configuration left in the
# cache (scripts/run-main.sh leaves the tests out of a tree it creates).
configure_release -DTARVOK_BUILD_TESTS=ON -DTARVOK_BUILD_TOOLS=ON -DTARVOK_BUILD_BENCH=ON \
    -DTARVOK_BUILD_FUZZ=OFF -DTARVOK_SANITIZE=
build_release

cd "$build_dir"
with_virtual_display \
    ctest --output-on-failure --no-tests=error --parallel "$jobs" --timeout 900

"$repo_root/scripts/test-sanitizers.sh" all
