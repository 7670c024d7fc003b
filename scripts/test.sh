#!/usr/bin/env bash
# Builds Pellidor and runs the whole test suite, as CI does; installs missing Debian packages first.
# - The normal build, warnings as errors, and every test program once, side by side (windows on
#   Qt's offscreen platform; the display programs each on a virtual X display of its own).
# - The sanitizer build: the program's code under AddressSanitizer and UndefinedBehaviorSanitizer,
#   windows included, and every test program again, each with its tests in a random order.
# Both builds leave out what the tests do not run (the benchmarks) and debug information, which
# only a debugger reads, and link with lld: building is most of the time this takes.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-debian.sh

jobs=${PELLIDOR_JOBS:-$(nproc)}
export QT_QPA_PLATFORM=offscreen
# Tests talk to peers on 127.0.0.1 only; nothing here may reach a real network.
export PELLIDOR_DISCOVERY_ADDRESS=127.0.0.1
export PELLIDOR_DISCOVERY_BIND_ADDRESS=127.0.0.1

# An existing build folder's autogen step does not notice new Q_OBJECT files on its own: force it.
for dir in build build-asan; do
    [ -d "$dir" ] && find "$dir" -path "*_autogen/timestamp" -delete
done

build_options=(-G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=
    -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DPELLIDOR_BENCH=OFF)

echo "== Formatting"
scripts/check-format.sh

echo "== Folder layers"
scripts/check-layers.sh

echo "== Paths named in the docs"
scripts/check-doc-paths.sh

echo "== Normal build"
cmake -S . -B build "${build_options[@]}" -DPELLIDOR_SANITIZE=OFF
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs")

echo "== Sanitizer build (AddressSanitizer + UndefinedBehaviorSanitizer), tests in a random order"
cmake -S . -B build-asan "${build_options[@]}" -DPELLIDOR_SANITIZE=ON
cmake --build build-asan -j "$jobs"
# The suppression files name the system libraries whose own doings the sanitizers would report,
# each with why; nothing of this program's code is suppressed.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:suppressions=$PWD/scripts/asan-suppressions.txt
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0
# A test that passes only after another has run fails here; the seed at the top of its output
# ("Randomizing tests' orders with a seed of <seed>") repeats the order
# (--gtest_shuffle --gtest_random_seed=<seed>). The Internet quiz window's display tests run in
# the normal pass only: under AddressSanitizer its web pages stop loading after the first test
# (the web engine's allocations, not this program's, go through the sanitizer's allocator).
(cd build-asan && GTEST_SHUFFLE=1 ctest --output-on-failure -j "$jobs" -E '^test_webquiz_display$')
