#pragma once

#include <cstdint>

// The numbers of the acceptance rules that the question record and the grading share.
namespace AnswerAcceptance {

// questionRecord::TAAnswerType: 0 equal ignoring case, 1 to 100 the largest edit distance
// accepted, 101 sound-alike; any other value accepts nothing.
constexpr int32_t kExact = 0;
constexpr int32_t kLargestEditDistance = 100;
constexpr int32_t kSoundAlike = 101;

// The side of a numeric tolerance range (NumericFullAllowRangeType and
// NumericPartialAllowRangeType); any other value leaves the range at the correct value.
constexpr int32_t kBothSides = 0;
constexpr int32_t kAboveOnly = 1;
constexpr int32_t kBelowOnly = 2;

// Typed numbers are compared with the range ends allowing this much for rounding.
constexpr double kNumericSlack = 1e-10;

// Whether value lies in [low, high], each end widened by kNumericSlack (the low end tested first).
bool IsInRange(double value, double low, double high);

} // namespace AnswerAcceptance
