# Shared by the project's scripts: paths and the Release build of everything.
repo_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${TARVOK_BUILD_DIR:-$repo_root/build}"
jobs="${TARVOK_JOBS:-$(nproc)}"

configure_and_build() {
    cmake -S "$repo_root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
    cmake --build "$build_dir" --parallel "$jobs"
}
