#!/usr/bin/env bash
# Runs a test program built with the sanitizers, as CTest runs those without a display, and runs it
# once more only when LeakSanitizer's own checker crashed as the program ended ("Tracer caught
# signal": its stop-the-world tracer, an intermittent failure of the sanitizer's runtime on a busy
# machine, not a finding about the program) after a run that was otherwise clean. Clean means, in
# the first run's output:
# - GoogleTest reached its end ("[==========] N tests from M test suites ran.") and no case failed
#   (no "[  FAILED  ]" line): every case that ran passed or skipped itself;
# - no sanitizer reported anything: no leak report ("ERROR: LeakSanitizer: detected memory
#   leaks"), no other "ERROR: ...Sanitizer" report, no "runtime error:" of UndefinedBehaviorSanitizer
#   and no "SUMMARY: ...Sanitizer" line.
# Anything else stands as the first run ended. The second run repeats the first one's order: where
# the first run shuffled its cases ("Randomizing tests' orders with a seed of <seed>"), the second
# is given that seed (--gtest_random_seed=<seed>), so the leaks of that order are the ones checked.
# Its outcome is the program's. With PELLIDOR_TEST_RETRY_LOG set, a run tried again is added to
# that file as a line "<program> (the leak checker crashed) passed|failed".
#
#   scripts/run-sanitized.sh <program> [<argument>...]
set -uo pipefail

log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$@" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}

clean_but_for_the_tracer() {
    grep -q '^Tracer caught signal' "$log" \
        && grep -q 'LeakSanitizer has encountered a fatal error' "$log" \
        && grep -Eq '^\[==========\] [0-9]+ tests? from [0-9]+ test suites? ran\.' "$log" \
        && ! grep -q '^\[  FAILED  \]' "$log" \
        && ! grep -Eq 'ERROR: [A-Za-z]*Sanitizer|runtime error:|SUMMARY: [A-Za-z]*Sanitizer' "$log"
}

if [ "$status" -ne 0 ] && clean_but_for_the_tracer; then
    again=("$@")
    seed=$(sed -n "s/^Note: Randomizing tests' orders with a seed of \([0-9][0-9]*\) \.$/\1/p" "$log" | head -n 1)
    if [ -n "$seed" ]; then
        again+=("--gtest_random_seed=$seed")
    fi
    echo "run-sanitized: $(basename "$1"): the leak checker crashed as the program ended; running it" \
        "once more${seed:+ in the same order (seed $seed)}"
    "${again[@]}"
    status=$?
    if [ -n "${PELLIDOR_TEST_RETRY_LOG:-}" ]; then
        outcome=passed
        [ "$status" -ne 0 ] && outcome=failed
        echo "$(basename "$1") (the leak checker crashed) $outcome" >> "$PELLIDOR_TEST_RETRY_LOG"
    fi
fi
exit "$status"
