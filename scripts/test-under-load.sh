#!/usr/bin/env bash
# Runs chosen CTest programs many times on a busy machine and counts the runs that fail: first
# with a CPU load on every core and the program free to use them all, then pinned to a single
# core that the load keeps busy too. A tool to run by hand; scripts/run-tests.sh does not run it.
#
# Usage: scripts/test-under-load.sh [options] PROGRAM...
#   PROGRAM          a CTest entry of the build tree, e.g. tarvok_editor_tests, run as ctest runs it
#   -n RUNS          runs per program and condition (default 10)
#   --cpus LIST      the cores to load and to run on, as taskset takes them (default: all;
#                    environment TARVOK_LOAD_CPUS)
#   --pin CPU        the core of the pinned runs (default: the last of --cpus; TARVOK_PIN_CPU)
#   --build DIR      the build tree (default build/; TARVOK_BUILD_DIR)
#   --timeout S      a run that takes longer fails (default 900, as in scripts/run-tests.sh)
#   --keep DIR       where the logs of failed runs go (default: a new folder under /tmp)
# A sanitizer tree (--build build-asan, build-tsan) runs with the options the environment
# gives: set ASAN_OPTIONS, UBSAN_OPTIONS, TSAN_OPTIONS with the suppressions of
# tests/sanitizers/ as scripts/test-sanitizers.sh does, or known reports fail the runs.
# The load is Debian's stress-ng (package stress-ng) when it is installed, otherwise one busy
# shell loop per core. Exit status: 0 when no run failed, 1 otherwise, 2 for a usage error.
set -euo pipefail
source "$(dirname "$0")/common.sh"

usage() {
    sed -n '5,19s/^# \{0,1\}//p' "$0" >&2
    exit 2
}

runs=10
cpus="${TARVOK_LOAD_CPUS:-0-$(( $(nproc --all) - 1 ))}"
pin="${TARVOK_PIN_CPU:-}"
timeout_seconds=900
logs=""
programs=()

while [ $# -gt 0 ]; do
    case "$1" in
        -n) runs="${2:?}"; shift 2 ;;
        --cpus) cpus="${2:?}"; shift 2 ;;
        --pin) pin="${2:?}"; shift 2 ;;
        --build) build_dir="$(cd "${2:?}" && pwd)"; shift 2 ;;
        --timeout) timeout_seconds="${2:?}"; shift 2 ;;
        --keep) logs="${2:?}"; shift 2 ;;
        -h|--help) usage ;;
        -*) echo "unknown option $1" >&2; usage ;;
        *) programs+=("$1"); shift ;;
    esac
done
[ "${#programs[@]}" -gt 0 ] || usage
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "-n takes a positive number" >&2; exit 2; }

# The cores of a taskset list such as "0-3,8,12-15", one a line.
expand_cpus() {
    local part
    for part in ${1//,/ }; do
        if [[ "$part" =~ ^([0-9]+)-([0-9]+)$ ]]; then
            seq "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"
        elif [[ "$part" =~ ^[0-9]+$ ]]; then
            echo "$part"
        else
            echo "not a list of cores: $1" >&2
            return 2
        fi
    done
}

mapfile -t load_cores < <(expand_cpus "$cpus")
[ "${#load_cores[@]}" -gt 0 ] || exit 2
pin="${pin:-${load_cores[-1]}}"
[ -f "$build_dir/CTestTestfile.cmake" ] || { echo "no CTest tree in $build_dir; build it first" >&2; exit 2; }
for program in "${programs[@]}"; do
    if ! (cd "$build_dir" && ctest -N -R "^$program\$" | grep -q "Total Tests: 1"); then
        echo "$program is not a CTest entry of $build_dir" >&2
        exit 2
    fi
done
logs="${logs:-$(mktemp -d /tmp/tarvok-load-XXXXXX)}"
mkdir -p "$logs"

load_pids=()
stop_load() {
    [ "${#load_pids[@]}" -eq 0 ] || kill "${load_pids[@]}" 2> /dev/null || true
    wait 2> /dev/null || true
}
trap stop_load EXIT

# One busy worker on each core of the list.
start_load() {
    if command -v stress-ng > /dev/null; then
        echo "load: stress-ng, one CPU worker on each of cores $cpus"
        stress-ng --quiet --cpu "${#load_cores[@]}" --taskset "$cpus" --timeout 0 &
        load_pids+=("$!")
    else
        echo "load: one busy shell loop on each of cores $cpus (install stress-ng for Debian's)"
        local core
        for core in "${load_cores[@]}"; do
            taskset -c "$core" bash -c 'while :; do :; done' &
            load_pids+=("$!")
        done
    fi
}

# Runs one CTest entry on the given cores; its output goes to the log file.
run_once() {
    local program="$1" cores="$2" log="$3"
    (cd "$build_dir" && taskset -c "$cores" xvfb-run -a -s "-screen 0 1920x1200x24" \
        ctest --output-on-failure --no-tests=error --timeout "$timeout_seconds" -R "^$program\$") > "$log" 2>&1
}

start_load
failures_total=0
summary=()
for program in "${programs[@]}"; do
    for condition in "loaded:$cpus" "pinned:$pin"; do
        name="${condition%%:*}" cores="${condition#*:}" failed=0
        for run in $(seq 1 "$runs"); do
            log="$logs/$program-$name-$run.log"
            if run_once "$program" "$cores" "$log"; then
                rm -f "$log"
            else
                failed=$((failed + 1))
                echo "  FAILED: $program, $name on cores $cores, run $run: $log"
            fi
        done
        summary+=("$(printf '%-26s %-7s cores %-8s %3d runs %3d failed' "$program" "$name" "$cores" "$runs" "$failed")")
        echo "${summary[-1]}"
        failures_total=$((failures_total + failed))
    done
done

echo
echo "== every core of $cpus busy; pinned runs on core $pin"
printf '%s\n' "${summary[@]}"
if [ "$failures_total" -eq 0 ]; then
    echo "failed runs: 0"
    rmdir "$logs"
else
    echo "failed runs: $failures_total (logs in $logs)"
    exit 1
fi
