#pragma once

#include <QList>
#include <cstdint>

class QRandomGenerator;

// The one random-number generator the program shares, made on first use and kept to the end.
// The program never sets its starting state; it starts from the system's randomness.
namespace StaticRandom {

// A whole number drawn uniformly from low to high, both included (bounds given the wrong way
// round are taken the right way round).
int32_t InRange(int32_t low, int32_t high);

// Puts the list in a random order, every order equally likely, drawing from the shared
// generator.
void Shuffle(QList<int32_t>& list);

// The shared generator, or null before the first draw.
const QRandomGenerator* Generator();

// --- Test controls ---
// Restarts the shared generator (the same object) from a fixed seed, so the draws that follow
// repeat.
void SeedForTesting(uint32_t seed);

} // namespace StaticRandom
