#pragma once

#include <functional>

namespace TestPeers {

// How many times longer than on a quiet machine the tests' deadlines are: the variable
// PELLIDOR_TEST_TIME_FACTOR, from 1 to 10 (1 when unset), which the test script sets from the
// machine's load. A busy machine runs the web engine's processes late; a deadline only stops a
// broken test from hanging, so it grows with the load rather than failing a slow engine.
double TimeFactor();

// A deadline of ms milliseconds on a quiet machine, scaled by TimeFactor().
int Deadline(int ms);

// Runs the event loop until the condition holds. The deadline (on a quiet machine; scaled by
// TimeFactor()) only stops a broken test from hanging; no test measures time with it. Returns
// whether the condition came true.
bool WaitFor(const std::function<bool()>& condition, int deadlineMs = 20000);

// Runs the event loop for the pending events only (no waiting).
void RunPendingEvents();

} // namespace TestPeers
