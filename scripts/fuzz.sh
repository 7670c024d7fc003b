#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and fuzzes one of them, starting from its corpus.
# Usage: scripts/fuzz.sh <target> [seconds]     (targets: the names of fuzz/*_fuzzer.cpp)
# New crashing inputs land in build-fuzz/crashes/<target>/; add them to fuzz/corpus/<target>/
# so that the normal test run replays them.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: scripts/fuzz.sh <target> [seconds]}
seconds=${2:-60}
scripts/setup-debian.sh --fuzz
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPELLIDOR_FUZZ=ON -DPELLIDOR_GUI=OFF -DPELLIDOR_BENCH=OFF
cmake --build build-fuzz -j "${PELLIDOR_JOBS:-$(nproc)}" --target "fuzz_${target}"
work=build-fuzz/corpus/${target}
mkdir -p "$work" "build-fuzz/crashes/${target}"
export QT_QPA_PLATFORM=offscreen
"build-fuzz/fuzz/fuzz_${target}" -max_total_time="$seconds" \
    -artifact_prefix="build-fuzz/crashes/${target}/" "$work" "fuzz/corpus/${target}"
