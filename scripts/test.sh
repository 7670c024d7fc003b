#!/usr/bin/env bash
# Builds Pellidor and runs the whole test suite, as CI does; installs missing Debian packages first.
# - One build, warnings as errors, of the program's code twice, plain and under AddressSanitizer and
#   UndefinedBehaviorSanitizer, and of the tests once, linked with each (cmake/PellidorHelpers.cmake).
# - Every test program once, side by side (windows on Qt's offscreen platform; the display programs
#   each on a virtual X display of its own).
# - Every test program again against the sanitized code, windows included, each with its tests in a
#   random order.
# The build leaves out what the tests do not run (the benchmarks) and debug information, which
# only a debugger reads, and links with lld: building is most of the time this takes.
#
# A busy machine runs the web engine late, and now and then stalls it. The tests' deadlines grow
# with the machine's load: PELLIDOR_TEST_TIME_FACTOR, unless given, is the load average per core
# (rounded up, 1 to 10) as each pass begins, over the cores this script may use (nproc, which
# taskset narrows). The display programs run through scripts/run-cases.sh, which tries a case
# that found the engine stalled once more in a fresh process; the last line counts those retries.
#
#   scripts/test.sh [--busy <N>]
#
# --busy N runs it all beside N CPU hogs (stress-ng --cpu N --io 1, which the set-up then
# installs), as on a busy machine; they share the cores this script may use (taskset -c ...).
set -euo pipefail
cd "$(dirname "$0")/.."

hogs=0
while [ $# -gt 0 ]; do
    case $1 in
    --busy)
        hogs=${2:-}
        if ! [[ $hogs =~ ^[1-9][0-9]*$ ]]; then
            echo "--busy takes the number of CPU hogs" >&2
            exit 2
        fi
        shift 2
        ;;
    *)
        echo "usage: $0 [--busy <N>]" >&2
        exit 2
        ;;
    esac
done

if [ "$hogs" -gt 0 ]; then
    scripts/setup-debian.sh --busy
else
    scripts/setup-debian.sh
fi

jobs=${PELLIDOR_JOBS:-$(nproc)}
retry_log=$PWD/build/test-retries.txt
rm -f "$retry_log"
phase=

# The last line, once the tests have begun: how they ended, and how many cases were tried again
# after a stalled web engine (each named below it).
summary() {
    if [ ! -f "$retry_log" ]; then
        return
    fi
    local outcome="every test passed"
    if [ "$1" -ne 0 ]; then
        outcome="failed in: $phase"
    fi
    echo "== Summary: $outcome; $(wc -l < "$retry_log") cases retried after a stalled web engine"
    sed 's/^/   /' "$retry_log"
}
hog_pid=
finish() {
    local status=$?
    if [ -n "$hog_pid" ]; then
        kill "$hog_pid" 2>/dev/null || true
        wait "$hog_pid" 2>/dev/null || true
    fi
    summary "$status"
    exit "$status"
}
trap finish EXIT
if [ "$hogs" -gt 0 ]; then
    echo "== Beside $hogs CPU hogs (stress-ng --cpu $hogs --io 1)"
    stress-ng --cpu "$hogs" --io 1 --quiet &
    hog_pid=$!
fi

# The factor of the tests' deadlines, from the load now unless PELLIDOR_TEST_TIME_FACTOR says.
time_factor() {
    if [ -n "${PELLIDOR_TEST_TIME_FACTOR:-}" ]; then
        echo "$PELLIDOR_TEST_TIME_FACTOR"
        return
    fi
    awk -v cores="$(nproc)" '{
        f = $1 / cores; f = (f == int(f)) ? f : int(f) + 1
        if (f < 1) f = 1; if (f > 10) f = 10; print f }' /proc/loadavg
}
export QT_QPA_PLATFORM=offscreen
# Tests talk to peers on 127.0.0.1 only; nothing here may reach a real network.
export PELLIDOR_DISCOVERY_ADDRESS=127.0.0.1
export PELLIDOR_DISCOVERY_BIND_ADDRESS=127.0.0.1

# An existing build folder's autogen step does not notice new Q_OBJECT files on its own: force it.
if [ -d build ]; then
    find build -path "*_autogen/timestamp" -delete
fi

build_options=(-G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=
    -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DPELLIDOR_BENCH=OFF)

echo "== Formatting"
scripts/check-format.sh

echo "== Folder layers"
scripts/check-layers.sh

echo "== Paths named in the docs"
scripts/check-doc-paths.sh

echo "== Process-wide statics and test seams named in the docs"
scripts/check-doc-statics.sh

echo "== Build (the program's code plain and sanitized, the tests once)"
cmake -S . -B build "${build_options[@]}" -DPELLIDOR_SANITIZE=ON
cmake --build build -j "$jobs"

: > "$retry_log"
export PELLIDOR_TEST_RETRY_LOG=$retry_log

phase="the tests"
factor=$(time_factor)
echo "== Tests (deadlines x $factor; load $(cut -d' ' -f1 /proc/loadavg) on $(nproc) cores)"
(cd build && PELLIDOR_TEST_TIME_FACTOR=$factor ctest --output-on-failure -j "$jobs" -E '_sanitized$')

phase="the tests under the sanitizers"
echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer, in a random order"
# The suppression files name the system libraries whose own doings the sanitizers would report,
# each with why; nothing of this program's code is suppressed.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:suppressions=$PWD/scripts/asan-suppressions.txt
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0
# A test that passes only after another has run fails here; the seed at the top of its output
# ("Randomizing tests' orders with a seed of <seed>") repeats the order
# (--gtest_shuffle --gtest_random_seed=<seed>).
factor=$(time_factor)
echo "   (deadlines x $factor; load $(cut -d' ' -f1 /proc/loadavg) on $(nproc) cores)"
(cd build && PELLIDOR_TEST_TIME_FACTOR=$factor GTEST_SHUFFLE=1 ctest --output-on-failure -j "$jobs" -R '_sanitized$')
