#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and fuzzes one of them, or each in turn, starting from
# its corpus.
# Usage: scripts/fuzz.sh <target>|all [seconds] [libFuzzer options...]
#        (targets: the names of fuzz/*_fuzzer.cpp; with "all" every target runs for the seconds)
# New crashing inputs land in build-fuzz/crashes/<target>/; add them to fuzz/corpus/<target>/
# so that the normal test run replays them. PELLIDOR_PLANTED_FAULT=<fault> plants one of the
# faults of src/platform/PlantedFaults.h first, to see how soon a target catches it.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: scripts/fuzz.sh <target>|all [seconds]}
seconds=${2:-60}
scripts/setup-debian.sh
targets=()
if [ "$target" = all ]; then
    for source in fuzz/*_fuzzer.cpp; do
        name=${source#fuzz/}
        targets+=("${name%_fuzzer.cpp}")
    done
else
    targets=("$target")
fi
# With the windows: some targets open them (offscreen).
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPELLIDOR_FUZZ=ON -DPELLIDOR_PLANTED_FAULTS=ON -DPELLIDOR_GUI=ON -DPELLIDOR_BENCH=OFF
cmake --build build-fuzz -j "${PELLIDOR_JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz_}"
export QT_QPA_PLATFORM=offscreen
# Undefined behaviour is a finding like a crash: the run stops at the first report.
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# What system libraries keep for good is no leak of an input (fuzz/lsan.supp says which).
export LSAN_OPTIONS=suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0
status=0
for name in "${targets[@]}"; do
    work=build-fuzz/corpus/${name}
    mkdir -p "$work" "build-fuzz/crashes/${name}"
    # A target's own options (fuzz/<target>.options, one a line, # for comments) come before
    # those given here, which win.
    options=()
    if [ -f "fuzz/${name}.options" ]; then
        mapfile -t options < <(grep -v -e '^#' -e '^[[:space:]]*$' "fuzz/${name}.options")
    fi
    echo "== ${name}: ${seconds} s"
    # With every target, one finding does not keep the others from their run.
    "build-fuzz/fuzz/fuzz_${name}" -max_total_time="$seconds" \
        -artifact_prefix="build-fuzz/crashes/${name}/" "${options[@]}" "${@:3}" "$work" "fuzz/corpus/${name}" ||
        status=$?
done
exit "$status"
