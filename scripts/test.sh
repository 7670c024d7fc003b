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
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-debian.sh

jobs=${PELLIDOR_JOBS:-$(nproc)}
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

echo "== Build (the program's code plain and sanitized, the tests once)"
cmake -S . -B build "${build_options[@]}" -DPELLIDOR_SANITIZE=ON
cmake --build build -j "$jobs"

echo "== Tests"
(cd build && ctest --output-on-failure -j "$jobs" -E '_sanitized$')

echo "== Tests under AddressSanitizer and UndefinedBehaviorSanitizer, in a random order"
# The suppression files name the system libraries whose own doings the sanitizers would report,
# each with why; nothing of this program's code is suppressed.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:suppressions=$PWD/scripts/asan-suppressions.txt
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0
# A test that passes only after another has run fails here; the seed at the top of its output
# ("Randomizing tests' orders with a seed of <seed>") repeats the order
# (--gtest_shuffle --gtest_random_seed=<seed>).
(cd build && GTEST_SHUFFLE=1 ctest --output-on-failure -j "$jobs" -R '_sanitized$')
