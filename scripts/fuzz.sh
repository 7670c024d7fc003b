#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and fuzzes one of them, starting from its corpus.
# Usage: scripts/fuzz.sh <target> [seconds] [libFuzzer options...]
#        (targets: the names of fuzz/*_fuzzer.cpp)
# New crashing inputs land in build-fuzz/crashes/<target>/; add them to fuzz/corpus/<target>/
# so that the normal test run replays them.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: scripts/fuzz.sh <target> [seconds]}
seconds=${2:-60}
scripts/setup-debian.sh --fuzz
# With the windows: some targets open them (offscreen).
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPELLIDOR_FUZZ=ON -DPELLIDOR_GUI=ON -DPELLIDOR_BENCH=OFF
cmake --build build-fuzz -j "${PELLIDOR_JOBS:-$(nproc)}" --target "fuzz_${target}"
work=build-fuzz/corpus/${target}
mkdir -p "$work" "build-fuzz/crashes/${target}"
export QT_QPA_PLATFORM=offscreen
# Undefined behaviour is a finding like a crash: the run stops at the first report.
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# What system libraries keep for good is no leak of an input (fuzz/lsan.supp says which).
export LSAN_OPTIONS=suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0
# A target's own options (fuzz/<target>.options, one a line, # for comments) come before those
# given here, which win.
options=()
if [ -f "fuzz/${target}.options" ]; then
    mapfile -t options < <(grep -v -e '^#' -e '^[[:space:]]*$' "fuzz/${target}.options")
fi
"build-fuzz/fuzz/fuzz_${target}" -max_total_time="$seconds" \
    -artifact_prefix="build-fuzz/crashes/${target}/" "${options[@]}" "${@:3}" "$work" "fuzz/corpus/${target}"
