# Shared by the project's scripts: paths and the Release build of everything.
repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${TARVOK_BUILD_DIR:-$repo_root/build}"
jobs="${TARVOK_JOBS:-$(nproc)}"

# Configures the Release tree; the arguments are cache settings (-DNAME=VALUE).
configure_release() {
    cmake -S "$repo_root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
}

# Builds the named targets of the Release tree, or all of them when none is named.
build_release() {
    cmake --build "$build_dir" --parallel "$jobs" ${1:+--target "$@"}
}

# Runs a command on a virtual X display large enough for the biggest window size.
with_virtual_display() {
    xvfb-run -a -s "-screen 0 1920x1200x24" "$@"
}

# For scripts with a build and a run step (functions `build` and `run`): does the step the
# first argument names, or both for `all`, the default.
build_or_run() {
    case "${1:-all}" in
        build) build ;;
        run) run ;;
        all) build && run ;;
        *) echo "usage: $0 [build|run|all]" >&2; exit 2 ;;
    esac
}
