#!/usr/bin/env bash
# The main job: builds the plug-in (VST3, LV2, Standalone) and the offline renderer,
# installs the plug-ins and the manual for the current user, and renders the built-in
# demo through the effect into build/demo/.
set -euo pipefail
source "$(dirname "$0")/common.sh"

"$repo_root/scripts/install-deps.sh" build
# The tests and benchmarks need packages that only "install-deps.sh test" installs: a new tree
# leaves them out, a tree that scripts/run-tests.sh configured keeps them. Either way only the
# plug-in and the renderer are built here, on the same library as the tests.
settings=(-DTARVOK_BUILD_TOOLS=ON -DTARVOK_BUILD_FUZZ=OFF -DTARVOK_SANITIZE=)
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
    settings+=(-DTARVOK_BUILD_TESTS=OFF -DTARVOK_BUILD_BENCH=OFF)
fi
configure_release "${settings[@]}"
build_release QuelmoraTarvokVesk_All tarvok-render
"$repo_root/scripts/install-user.sh" "$build_dir"

mkdir -p "$build_dir/demo"
# A setting that makes the effect plain to hear; later arguments override it.
"$build_dir/tools/render/tarvok-render" --demo --force \
    --demo-dry "$build_dir/demo/tarvok-demo-dry.wav" \
    -o "$build_dir/demo/tarvok-demo.wav" --punch 60 --clip 40 "$@"
echo "Demo rendered: $build_dir/demo/tarvok-demo.wav (dry: tarvok-demo-dry.wav)"
