#!/usr/bin/env bash
# Rewrites the reference files under tests/data/ from what the program writes now. Run it only when
# a change is meant to change a writer's output, then review `git diff tests/data/` and commit the
# files with the change.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${PELLIDOR_JOBS:-$(nproc)}
export QT_QPA_PLATFORM=offscreen
export PELLIDOR_DISCOVERY_ADDRESS=127.0.0.1

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build -j "$jobs"
# The tests that compare with a reference file form the suite "ReferenceFiles" of their program.
for program in $(find build/tests -maxdepth 1 -type f -executable -name 'test_*' | sort); do
    "$program" --gtest_filter='ReferenceFiles.*' --regenerate-reference-files --gtest_brief=1
done
git status --short tests/data/
