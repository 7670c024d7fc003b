#!/usr/bin/env bash
# Rewrites the reference files under tests/data/ and the RTF golden files under tests/rtfhtml/data/
# from what the program writes and reads now. Run it only when a change is meant to change that
# output, then review `git diff tests/` and commit the files with the change.
#
# usage: scripts/regenerate-reference-files.sh [build folder]
#
# It builds and runs only the test programs whose tests keep reference files, in the build folder
# given (build/ when none is), which any configured tree will do; a folder not configured yet is
# configured first as a Debug tree.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
jobs=${PELLIDOR_JOBS:-$(nproc)}
export QT_QPA_PLATFORM=offscreen
export PELLIDOR_DISCOVERY_ADDRESS=127.0.0.1

if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
fi

# One test program per test folder (tests/quiz/ gives test_quiz, tests/ui/display/ test_ui_display):
# the folders whose tests compare with a reference file or write their golden files.
programs=()
for folder in $(grep -rlE 'ReferenceFiles::(ExpectMatches|Regenerating)' tests --include='*.cpp' |
    grep -v '^tests/support/' | xargs -n1 dirname | sort -u); do
    programs+=("test_$(echo "${folder#tests/}" | tr / _)")
done
targets=()
for program in "${programs[@]}"; do
    targets+=(--target "$program")
done
cmake --build "$build" -j "$jobs" "${targets[@]}"

# The tests that compare with a reference file write it instead when given the flag; every other
# test of those programs runs as usual.
for program in "${programs[@]}"; do
    "$build/tests/$program" --regenerate-reference-files --gtest_brief=1
done
git status --short tests/data/ tests/rtfhtml/data/
