#!/usr/bin/env bash
# Writes pictures of the plug-in window at its three sizes, silent and with a loud signal,
# into <build folder>/screenshots (default build folder: build/).
set -euo pipefail
source "$(dirname "$0")/common.sh"

build="${1:-$build_dir}"
cmake --build "$build" --target tarvok_editor_screenshots
program="$build/bench/editor/tarvok_editor_screenshots"
out="$(cd "$build" && pwd)/screenshots"

if [ -z "${DISPLAY:-}" ]; then
    with_virtual_display "$program" "$out"
else
    "$program" "$out"
fi
