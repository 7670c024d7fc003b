#!/usr/bin/env bash
# Runs a test program built with the sanitizers, as CTest runs those without a display, and once
# more when LeakSanitizer's own checker crashed as the program ended ("Tracer caught signal":
# its stop-the-world tracer, an intermittent failure of the sanitizer's runtime on a busy machine,
# not a finding about the program): every case had passed and no leak was reported. Any other
# failure stands. With PELLIDOR_TEST_RETRY_LOG set, a run tried again is added to that file as a
# line "<program> (the leak checker crashed) passed|failed".
#
#   scripts/run-sanitized.sh <program> [<argument>...]
set -uo pipefail

log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$@" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
if [ "$status" -ne 0 ] && grep -q '^Tracer caught signal' "$log" \
    && grep -q 'LeakSanitizer has encountered a fatal error' "$log" && ! grep -q '^\[  FAILED  \]' "$log"; then
    echo "run-sanitized: $(basename "$1"): the leak checker crashed as the program ended; running it once more"
    "$@"
    status=$?
    if [ -n "${PELLIDOR_TEST_RETRY_LOG:-}" ]; then
        outcome=passed
        [ "$status" -ne 0 ] && outcome=failed
        echo "$(basename "$1") (the leak checker crashed) $outcome" >> "$PELLIDOR_TEST_RETRY_LOG"
    fi
fi
exit "$status"
