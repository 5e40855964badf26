#!/usr/bin/env bash
# Writes pictures of the plug-in window at its three sizes, silent and with a loud signal, at
# display scales 1, 1.25, 1.5 and 2, and of the Standalone's Medium window on real X servers
# (Xorg, dummy driver) at 1.5x and 2x, into <build folder>/screenshots (default build folder:
# build/).
set -euo pipefail
source "$(dirname "$0")/common.sh"

build="${1:-$build_dir}"
cmake --build "$build" --target tarvok_editor_screenshots tarvok_editor_bench QuelmoraTarvokVesk_Standalone
program="$build/tools/screenshots/tarvok_editor_screenshots"
out="$(cd "$build" && pwd)/screenshots"

if [ -z "${DISPLAY:-}" ]; then
    with_virtual_display "$program" "$out"
else
    "$program" "$out"
fi

# The dense displays are servers of the bench's own; it needs no display to start from.
"$build/bench/editor/tarvok_editor_bench" --screenshots "$out" \
    "$build/QuelmoraTarvokVesk_artefacts/Release/Standalone/Quelmora Tarvok Vesk"
