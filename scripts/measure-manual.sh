#!/usr/bin/env bash
# Measures every figure of the user manual on the plug-in and writes them into
# docs/manual/manual.ms; with --check, only reports where the manual and the plug-in differ
# (exit status 1). Builds the measuring tool in the Release tree first.
#   scripts/measure-manual.sh [--check]
set -euo pipefail
source "$(dirname "$0")/common.sh"

mode=--update
if [[ $# -gt 0 ]]; then
    [[ $1 == --check ]] || { echo "usage: $0 [--check]" >&2; exit 2; }
    mode=--check
fi

[[ -f "$build_dir/CMakeCache.txt" ]] || configure_release
build_release tarvok-measure
"$build_dir/tools/measure/tarvok-measure" "$mode" "$repo_root/docs/manual/manual.ms"
