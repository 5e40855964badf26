#!/usr/bin/env bash
# Builds everything and runs every test: the unit, window, host, renderer, real-time and
# stress suites (under a virtual display), then the sanitizer runs and a short fuzz run.
set -euo pipefail
source "$(dirname "$0")/common.sh"

"$repo_root/scripts/install-deps.sh" test
configure_and_build

cd "$build_dir"
xvfb-run -a -s "-screen 0 1920x1200x24" \
    ctest --output-on-failure --parallel "$jobs" --timeout 900

"$repo_root/scripts/test-sanitizers.sh" all
