#pragma once

#include <cstdint>

class QRandomGenerator;

// The one random-number generator the program shares, made on first use and kept to the end.
// The program never sets its starting state; it starts from the system's randomness.
namespace StaticRandom {

// A whole number drawn uniformly from low to high, both included (bounds given the wrong way
// round are taken the right way round).
int32_t InRange(int32_t low, int32_t high);

// The shared generator, or null before the first draw.
const QRandomGenerator* Generator();

} // namespace StaticRandom
