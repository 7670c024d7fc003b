#!/usr/bin/env bash
# Rewrites the reference files under tests/data/ and the RTF golden files under tests/rtfhtml/data/
# from what the program writes and reads now. Run it only when a change is meant to change that
# output, then review `git diff tests/` and commit the files with the change.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${PELLIDOR_JOBS:-$(nproc)}
export QT_QPA_PLATFORM=offscreen
export PELLIDOR_DISCOVERY_ADDRESS=127.0.0.1

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build -j "$jobs"
# The tests that compare with a reference file write it instead when given the flag; every other
# test runs as usual.
for program in $(find build/tests -maxdepth 1 -type f -executable -name 'test_*' | sort); do
    "$program" --regenerate-reference-files --gtest_brief=1
done
git status --short tests/data/ tests/rtfhtml/data/
