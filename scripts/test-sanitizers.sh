#!/usr/bin/env bash
# Runs the test programs under the sanitizers, built with clang at -O1 in their own trees
# (JUCE's windowing, OpenGL and device modules at -O0, see CMakeLists.txt):
#   asan  every tarvok_*_tests program under AddressSanitizer + UndefinedBehaviorSanitizer
#         (build-asan, which also holds the fuzzer), a check of lsan.supp on a leak probe
#         (tests/sanitizers/LeakProbe.cpp), then a short fuzz run of the state block
#   tsan  the real-time and renderer tests (it renders files on several threads), the window
#         and controls tests (the window decodes its images on a few threads) and a short
#         stress run under ThreadSanitizer (build-tsan)
#   all   both (the default), ThreadSanitizer first: the AddressSanitizer tree builds at
#         lower priority beside its tests, and the fuzz run goes beside the AddressSanitizer
#         tests
#   build asan|tsan   only configures and builds that tree (scripts/run-tests.sh builds the
#         ThreadSanitizer tree this way while the Release tests run)
# Only the library, the test programs and what they need are built, never the plug-in
# wrappers; the host tests and the JACK test run those wrappers, in the main build only. The
# artwork generator is never instrumented: the trees link the images the Release tree embeds
# (build/, TARVOK_BUILD_DIR) and run its generator, which are built first when needed.
# Known reports from JUCE and system libraries are suppressed in tests/sanitizers/<name>.supp
# (lsan, tsan, ubsan: a file only where a report needs one), each entry with its reason; they
# hold whether or not llvm-symbolizer (package llvm-14) is there to name a report's functions.
# Environment: TARVOK_JOBS (parallel jobs), TARVOK_STRESS_SECONDS.
set -euo pipefail
source "$(dirname "$0")/common.sh"

usage() {
    echo "Usage: $0 [asan|tsan|all] | build asan|tsan" >&2
    exit 2
}
mode="${1:-all}"
case "$mode" in
    asan|tsan|all) ;;
    build) case "${2:-}" in asan|tsan) ;; *) usage ;; esac ;;
    *) usage ;;
esac

suppressions="$repo_root/tests/sanitizers"

# ":suppressions=FILE" for a sanitizer's options when tests/sanitizers has a file for it.
suppression_option() {
    local file="$suppressions/$1.supp"
    [ ! -f "$file" ] || echo ":suppressions=$file"
}
stress_seconds="${TARVOK_STRESS_SECONDS:-10}"
symbolizer="$(command -v llvm-symbolizer || command -v llvm-symbolizer-14 || true)"
export CCACHE_BASEDIR="$repo_root"

asan_dir="$repo_root/build-asan"
tsan_dir="$repo_root/build-tsan"

# The Release tree's images, their compiled embedding and the generator, which the sanitizer
# trees use. A tree of its own
# is configured as scripts/run-main.sh would, so that both README commands still find it.
# Its output shows only when it fails.
release_artwork() {
    local log
    if [ ! -f "$build_dir/CMakeCache.txt" ]; then
        log="$(configure_release -DTARVOK_BUILD_TESTS=OFF -DTARVOK_BUILD_BENCH=OFF 2>&1)" || { echo "$log" >&2; return 1; }
    fi
    log="$(build_release tarvok_artwork TarvokArtwork 2>&1)" || { echo "$log" >&2; return 1; }
}

# Configures a sanitizer tree; the remaining arguments are extra cache settings. Debug
# information is the line tables the top-level CMakeLists.txt adds for the sanitizers. LLVM's
# linker (package lld) links the instrumented programs in a fraction of GNU ld's time.
configure() {
    local dir="$1" sanitizers="$2"
    shift 2
    mkdir -p "$dir"
    release_artwork || return 1
    CC=clang CXX=clang++ cmake -S "$repo_root" -B "$dir" -G Ninja \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -DNDEBUG" \
        "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -DNDEBUG" \
        -DTARVOK_SANITIZE="$sanitizers" \
        -DTARVOK_BUILD_BENCH=OFF \
        -DTARVOK_ARTWORK_FROM="$build_dir" \
        -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld \
        -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld \
        -DCMAKE_MODULE_LINKER_FLAGS=-fuse-ld=lld \
        "$@" > "$dir/configure.log" || { cat "$dir/configure.log"; return 1; }
}

# The gtest programs of a configured tree, except those that run the plug-in's wrappers (see
# above): the host tests and the Standalone's JACK test.
test_programs() {
    ninja -C "$1" -t targets all | sed -n 's/^\(tarvok_[A-Za-z0-9_]*_tests\): .*/\1/p' \
        | grep -vx -e tarvok_host_tests -e tarvok_jack_tests | sort -u
}

# Runs the ctest entries of the named programs under a virtual display.
run_ctest() {
    local dir="$1"
    shift
    local pattern
    pattern="^($(IFS='|'; echo "$*"))\$"
    (cd "$dir" && with_virtual_display \
        ctest --output-on-failure --no-tests=error --parallel "$jobs" --timeout 900 -R "$pattern")
}

# lsan.supp must hide the leak inside libX11 and report the probe's own 48 bytes, whether or
# not a symbolizer names the frames: a fresh machine may have none.
check_leak_suppressions() {
    local probe="$1" symbolizing report
    for symbolizing in "symbolize=0" "symbolize=1${symbolizer:+:external_symbolizer_path=$symbolizer}"; do
        report="$(ASAN_OPTIONS="detect_leaks=1:$symbolizing" LSAN_OPTIONS="print_suppressions=0$(suppression_option lsan)" \
            "$probe" 2>&1)" && true
        if ! grep -q "SUMMARY: AddressSanitizer: 48 byte(s) leaked in 1 allocation(s)" <<< "$report"; then
            echo "!! lsan.supp with $symbolizing: the leak probe should report exactly its own 48 bytes" >&2
            echo "$report" >&2
            return 1
        fi
    done
    echo "lsan.supp hides the libX11 leak and reports ours, with and without a symbolizer."
}

# A program that fails to build must not hide what the others find: build_asan builds all
# that can be built, and run_asan runs those and fails at the end.
build_asan() {
    configure "$asan_dir" address,undefined -DTARVOK_BUILD_FUZZ=ON || return 1
    local programs
    mapfile -t programs < <(test_programs "$asan_dir")
    cmake --build "$asan_dir" --parallel "$jobs" --target "${programs[@]}" tarvok_leak_probe tarvok_state_fuzzer -- -k 0
}

# The arguments, if any, are a command to run once the tree is built, before its tests.
run_asan() {
    echo "== AddressSanitizer + UndefinedBehaviorSanitizer: $asan_dir"
    local programs built=() build_status=0
    build_asan || build_status=$?
    "$@"
    mapfile -t programs < <(test_programs "$asan_dir")
    for program in "${programs[@]}"; do
        if [ -n "$(find "$asan_dir/tests" -name "$program" -type f -perm -u+x -print -quit)" ]; then
            built+=("$program")
        else
            echo "!! $program did not build" >&2
        fi
    done

    # Keeping Mesa's software driver loaded until the leak check lets its frames carry
    # the driver's name, which lsan.supp matches; it would otherwise be unloaded first.
    local mesa_driver=/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so
    [ -f "$mesa_driver" ] || mesa_driver=""

    local run_status=0
    LD_PRELOAD="$mesa_driver" \
    ASAN_OPTIONS="detect_leaks=1:strict_init_order=1:check_initialization_order=1:detect_stack_use_after_return=1${symbolizer:+:external_symbolizer_path=$symbolizer}" \
    LSAN_OPTIONS="print_suppressions=0$(suppression_option lsan)" \
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1$(suppression_option ubsan)" \
        run_ctest "$asan_dir" "${built[@]}" || run_status=$?
    check_leak_suppressions "$asan_dir/tests/sanitizers/tarvok_leak_probe" || run_status=$?

    [ "$build_status" -eq 0 ] && [ "$run_status" -eq 0 ]
}

# A short fuzz run of the state block in the AddressSanitizer tree, on one core.
run_fuzz() {
    "$repo_root/scripts/fuzz-state.sh" "$asan_dir" 60
}

tsan_programs=(tarvok_rt_tests tarvok_render_tests tarvok_editor_tests tarvok_controls_tests)

build_tsan() {
    configure "$tsan_dir" thread || return 1
    cmake --build "$tsan_dir" --parallel "$jobs" --target "${tsan_programs[@]}" tarvok_stress
}

# The arguments, if any, are a command to run once the tree is built, before its tests.
run_tsan() {
    echo "== ThreadSanitizer: $tsan_dir"
    build_tsan || return 1
    "$@"
    export TSAN_OPTIONS="halt_on_error=0:second_deadlock_stack=1${symbolizer:+:external_symbolizer_path=$symbolizer}$(suppression_option tsan)"

    local status=0
    run_ctest "$tsan_dir" "${tsan_programs[@]}" || status=$?
    (cd "$tsan_dir" && with_virtual_display tests/stress/tarvok_stress "$stress_seconds") || status=$?
    return "$status"
}

# The ThreadSanitizer tests' longest program is one window thread: the AddressSanitizer tree
# builds beside them at lower priority; run_asan then finds it built, or shows what failed
# to build.
start_asan_build() {
    nice -n 10 "$0" build asan > /dev/null 2>&1 &
    asan_build=$!
}

# The single-threaded fuzz run goes beside the AddressSanitizer tests; its output follows
# theirs.
start_fuzz() {
    fuzz_log="$(mktemp "${TMPDIR:-/tmp}/tarvok-fuzz-log.XXXXXX")"
    run_fuzz > "$fuzz_log" 2>&1 &
    fuzz=$!
}

finish_fuzz() {
    local fuzz_status=0
    wait "$fuzz" || fuzz_status=$?
    echo "== Fuzz run of the state block: $asan_dir"
    cat "$fuzz_log"
    rm -f "$fuzz_log"
    return "$fuzz_status"
}

# Every run goes ahead even when an earlier one fails; the exit status reports any failure.
status=0
asan_build=""
fuzz=""
case "$mode" in
    build) "build_$2" ;;
    asan)
        run_asan || status=$?
        run_fuzz || status=$?
        ;;
    tsan) run_tsan || status=$? ;;
    all)
        run_tsan start_asan_build || status=$?
        wait "$asan_build" || true
        run_asan start_fuzz || status=$?
        finish_fuzz || status=$?
        ;;
esac
exit "$status"
