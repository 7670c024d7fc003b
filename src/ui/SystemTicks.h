#pragma once

#include <cstdint>
#include <functional>

// The system's tick counter: sixtieths of a second since the program started. The controls that
// measure time in ticks (type-select, the third click) take it as their default clock; tests give
// them their own.
int32_t SystemTicks();

using TickClock = std::function<int32_t()>;
