#!/usr/bin/env bash
# Builds Pellidor and runs the whole test suite, as CI does; installs missing Debian packages first.
# - One build, warnings as errors, of the program's code twice, plain and under AddressSanitizer and
#   UndefinedBehaviorSanitizer, and of the tests once, linked with each (cmake/PellidorHelpers.cmake).
# - Every test program twice, plain and against the sanitized code (windows on Qt's offscreen
#   platform; the display programs each on a virtual X display of its own), the sanitized ones
#   with their tests in a random order: one CTest run of both, side by side
#   (cmake/PellidorTestEntries.cmake says what each entry runs with).
# The build leaves out what the tests do not run (the benchmarks) and debug information, which
# only a debugger reads, and links with lld: building is most of the time this takes.
# - One fuzz target built with clang and the fuzz build's sanitizers (scripts/fuzz.sh builds them
#   all so), so that they keep building: beside the rest, at the lowest priority, where it takes
#   the time the build and the tests leave a core idle; the script waits for it at the end.
#
# The entries beside a window manager or on Wayland spend most of their time waiting for it to
# settle after each move: CTest runs as many of those waiting ones as there are cores beside one
# more of the others than there are cores (of which the display programs no more than the cores),
# so that the processors compute while the window managers settle and the web pages load.
#
# A busy machine runs the web engine late, and now and then stalls it. The tests' deadlines grow
# with the machine's load: PELLIDOR_TEST_TIME_FACTOR, unless given, is the load average per core
# (rounded up, 1 to 10) as the tests begin, less the build's own jobs, over the cores this script
# may use (nproc, which taskset narrows; scripts/time-factor.sh). The display programs run through scripts/run-cases.sh,
# which tries a case that found the engine stalled once more in a fresh process; the last line
# counts those retries.
#
#   scripts/test.sh [--busy <N>]
#
# --busy N runs it all beside N CPU hogs (stress-ng --cpu N --io 1, which the set-up then
# installs), as on a busy machine; they share the cores this script may use (taskset -c ...).
#
# Before the summary, a line gives the time of each phase and of the whole run, in seconds:
# "== Times: set-up <s>, checks <s>, configuring <s>, build <s>, tests <s>, clang fuzz target <s>;
# in all <s>" (the last phase is the wait for the clang build once the tests have ended). A phase
# not reached is left out. scripts/cold-run.sh reads it.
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

# Each phase's start (bash's clock, in seconds with microseconds), for the times at the end.
run_began=${EPOCHREALTIME/,/.}
phase_names=()
phase_starts=()
begin_phase() {
    phase_names+=("$1")
    phase_starts+=("${EPOCHREALTIME/,/.}")
}
times_line() {
    local now=${EPOCHREALTIME/,/.} line="" i
    for i in "${!phase_names[@]}"; do
        local until=${phase_starts[$((i + 1))]:-$now}
        line+="${line:+, }${phase_names[$i]} $(awk -v a="${phase_starts[$i]}" -v b="$until" 'BEGIN { printf "%.0f", b - a }')"
    done
    echo "== Times: $line; in all $(awk -v a="$run_began" -v b="$now" 'BEGIN { printf "%.0f", b - a }')"
}

begin_phase set-up
if [ "$hogs" -gt 0 ]; then
    scripts/setup-debian.sh --busy
else
    scripts/setup-debian.sh
fi
# The large font set the font logic's tests also run with (cmake/PellidorFontSets.cmake), unpacked
# once into the build folder: Debian's Noto packages, fetched as the set-up fetches its own.
if [ ! -f build/noto-font-set/fonts.conf ]; then
    echo "== The Noto font set (scripts/make-noto-font-set.sh build/noto-font-set)"
    scripts/make-noto-font-set.sh build/noto-font-set
fi

jobs=${PELLIDOR_JOBS:-$(nproc)}
retry_log=$PWD/build/test-retries.txt
rm -f "$retry_log"
phase=

# The last line, once the tests have begun: how they ended, and how many cases were tried again
# after a stalled web engine or a crash of the leak checker (each named below it).
summary() {
    if [ ! -f "$retry_log" ]; then
        return
    fi
    local outcome="every test passed"
    if [ "$1" -ne 0 ]; then
        outcome="failed in: $phase"
    fi
    echo "== Summary: $outcome; $(wc -l < "$retry_log") cases retried after a stalled web engine" \
        "or a crash of the leak checker"
    sed 's/^/   /' "$retry_log"
}
hog_pid=
clang_pid=
finish() {
    local status=$?
    if [ -n "$hog_pid" ]; then
        kill "$hog_pid" 2>/dev/null || true
        wait "$hog_pid" 2>/dev/null || true
    fi
    # The clang build is a process group of its own: its compilers go with it.
    if [ -n "$clang_pid" ]; then
        kill -- "-$clang_pid" 2>/dev/null || true
        wait "$clang_pid" 2>/dev/null || true
    fi
    times_line
    summary "$status"
    exit "$status"
}
trap finish EXIT
if [ "$hogs" -gt 0 ]; then
    echo "== Beside $hogs CPU hogs (stress-ng --cpu $hogs --io 1)"
    stress-ng --cpu "$hogs" --io 1 --quiet &
    hog_pid=$!
fi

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

begin_phase checks
echo "== Formatting"
scripts/check-format.sh

echo "== Folder layers"
scripts/check-layers.sh

echo "== Folders built"
scripts/check-built-folders.sh

echo "== Paths named in the docs"
scripts/check-doc-paths.sh

echo "== Process-wide statics and test seams named in the docs"
scripts/check-doc-statics.sh

echo "== Test seams called from tests only"
scripts/check-test-seams.sh

clang_log=$PWD/build/clang-fuzz.log
echo "== A fuzz target built with clang, beside the rest at the lowest priority ($clang_log)"
mkdir -p build
setsid nice -n 19 bash -c '
        set -e
        CXX=clang++ cmake -S . -B build/clang-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG= \
            -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
            -DPELLIDOR_FUZZ=ON -DPELLIDOR_GUI=OFF -DPELLIDOR_BENCH=OFF
        cmake --build build/clang-fuzz -j "$1" --target fuzz_binary_stream' clang-fuzz "$jobs" > "$clang_log" 2>&1 &
clang_pid=$!

echo "== Build (the program's code plain and sanitized, the tests once)"
begin_phase configuring
cmake -S . -B build "${build_options[@]}" -DPELLIDOR_SANITIZE=ON
begin_phase build
# What the tests run, and nothing else (pellidor_suite, in the top CMakeLists.txt).
cmake --build build -j "$jobs" --target pellidor_suite

: > "$retry_log"
export PELLIDOR_TEST_RETRY_LOG=$retry_log

phase="the tests"
begin_phase tests
# The deadlines' factor of the whole run, from the load as the tests begin (unless given): the load
# of the machine's other work, less the build's own jobs, which have just ended.
PELLIDOR_TEST_TIME_FACTOR=$(scripts/time-factor.sh --besides "$jobs")
export PELLIDOR_TEST_TIME_FACTOR
echo "== Tests, plain and under AddressSanitizer and UndefinedBehaviorSanitizer"
echo "   (deadlines x $PELLIDOR_TEST_TIME_FACTOR; load $(cut -d' ' -f1 /proc/loadavg) on $(nproc) cores," \
    "$jobs of it the build's)"
# The entries that compute take one place more than there are cores, and of them the display
# programs (web engines beside them) no more than the cores; as many places again go to the entries
# beside a window manager or on Wayland, which mostly wait (their RESOURCE_GROUPS,
# cmake/PellidorTestEntries.cmake).
printf '{ "version": { "major": 1, "minor": 0 },\n  "local": [ { "computing": [ { "id": "computing", "slots": %d } ],\n    "cores": [ { "id": "cores", "slots": %d } ],\n    "waiting": [ { "id": "waiting", "slots": %d } ] } ] }\n' \
    "$((jobs + 1))" "$jobs" "$jobs" > build/test-resources.json
(cd build && ctest --output-on-failure -j "$((2 * jobs + 1))" --resource-spec-file test-resources.json)

phase="the fuzz target built with clang"
begin_phase "clang fuzz target"
echo "== The fuzz target built with clang"
clang_status=0
wait "$clang_pid" || clang_status=$?
clang_pid=
if [ "$clang_status" -ne 0 ]; then
    tail -n 40 "$clang_log"
    exit "$clang_status"
fi
tail -n 1 "$clang_log"
