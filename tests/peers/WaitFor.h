#pragma once

#include <functional>
#include <source_location>

namespace TestPeers {

// How many times longer than on a quiet machine the tests' deadlines are, from 1 to 10: the
// variable PELLIDOR_TEST_TIME_FACTOR when given, else the load average per core the process may
// use, rounded up, as the program starts (scripts/time-factor.sh computes the same for the
// scripts). A busy machine runs the web engine's processes late; a deadline only stops a broken
// test from hanging, so it grows with the load rather than failing a slow engine. No test bounds
// how long the program takes: that is the benchmarks' figure (bench/FIGURES.md); a test checks
// the shape of the program's work instead (tests/support/SteppedWorkWatch.h).
double TimeFactor();

// A deadline of ms milliseconds on a quiet machine, scaled by TimeFactor().
int Deadline(int ms);

// Runs the event loop until the condition holds. The deadline (on a quiet machine; scaled by
// TimeFactor()) only stops a broken test from hanging; no test measures time with it. Returns
// whether the condition came true; when it did not, a line says where the wait was and how long
// it lasted ("[ WAITED   ] file:line: ..."), beside what the test's assertion says of it.
bool WaitFor(const std::function<bool()>& condition, int deadlineMs = 20000,
    std::source_location where = std::source_location::current());

// Runs the event loop for the pending events only (no waiting).
void RunPendingEvents();

} // namespace TestPeers
