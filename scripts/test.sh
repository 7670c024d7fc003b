#!/usr/bin/env bash
# Builds Pellidor and runs the whole test suite: the normal build (every test, windows on Qt's
# offscreen platform), then the headless model and session tests again under AddressSanitizer
# and UndefinedBehaviorSanitizer. Installs missing Debian packages first.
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

echo "== Formatting"
scripts/check-format.sh

echo "== Folder layers"
scripts/check-layers.sh

echo "== Normal build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs")

echo "== Each test program once more, its tests in a random order"
# A test that passes only after another has run fails here; the seed printed at the top of the
# output repeats the order (--gtest_random_seed=<seed>).
# A display folder's program runs on a virtual display of its own, as CTest runs it.
for program in $(find build/tests -maxdepth 1 -type f -executable -name 'test_*' | sort); do
    runner=()
    case "$program" in
    *_display) runner=(scripts/run-on-display.sh) ;;
    esac
    if ! output=$("${runner[@]}" "$program" --gtest_shuffle 2>&1); then
        printf '%s\n' "$output"
        echo "Failed in a random order: $program" >&2
        exit 1
    fi
    printf '%s: %s\n' "${program#build/tests/}" "$(printf '%s\n' "$output" | grep -E '^\[  PASSED  \]')"
done

echo "== Sanitizer build (AddressSanitizer + UndefinedBehaviorSanitizer)"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DPELLIDOR_SANITIZE=ON -DPELLIDOR_GUI=OFF -DPELLIDOR_BENCH=OFF
cmake --build build-asan -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build-asan && ctest --output-on-failure -j "$jobs")
