#pragma once

#include <functional>

namespace TestPeers {

// Runs the event loop until the condition holds. The deadline only stops a broken test from
// hanging; no test measures time with it. Returns whether the condition came true.
bool WaitFor(const std::function<bool()>& condition, int deadlineMs = 20000);

// Runs the event loop for the pending events only (no waiting).
void RunPendingEvents();

} // namespace TestPeers
