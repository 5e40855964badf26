#!/bin/sh
# Writes pictures of the plug-in window at its three sizes, silent and with a loud signal,
# into <build folder>/screenshots (default build folder: build/).
set -eu

build="${1:-build}"
cmake --build "$build" --target tarvok_editor_screenshots
program="$build/tests/editor/tarvok_editor_screenshots"
out="$(cd "$build" && pwd)/screenshots"

if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    xvfb-run -a "$program" "$out"
else
    "$program" "$out"
fi
