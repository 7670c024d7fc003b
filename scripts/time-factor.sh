#!/usr/bin/env bash
# Prints the factor (1 to 10) by which the tests' deadlines grow on a busy machine: the variable
# PELLIDOR_TEST_TIME_FACTOR when given, else the load average per core this process may use (nproc,
# which taskset narrows), rounded up. A deadline only stops a broken test from hanging, so it grows
# with the load rather than failing a slow machine; the test programs compute the same figure when
# the variable is not given (TestPeers::TimeFactor, tests/peers/WaitFor.cpp), so the deadlines follow
# the load in a plain `ctest` too.
# With --besides N, N processes of the load are the caller's own, which have just ended (the test
# script's build jobs): the load of other work is the rest.
#
#   scripts/time-factor.sh [--besides <N>]
set -euo pipefail

own=0
if [ "${1:-}" = "--besides" ]; then
    own=${2:-0}
fi

if [ -n "${PELLIDOR_TEST_TIME_FACTOR:-}" ]; then
    # Below 1 or not a number: a quiet machine's deadlines.
    awk -v f="$PELLIDOR_TEST_TIME_FACTOR" 'BEGIN { f += 0; if (f < 1) f = 1; if (f > 10) f = 10; print f }'
else
    awk -v cores="$(nproc)" -v own="$own" '{
        f = ($1 - own) / cores; f = (f == int(f)) ? f : int(f) + 1
        if (f < 1) f = 1; if (f > 10) f = 10; print f }' /proc/loadavg
fi
