#pragma once

#include <QString>
#include <cstdint>
#include <span>

// Edit distances of typed answers. Both functions count characters (Unicode code points), never
// UTF-16 units, so a letter outside the Basic Multilingual Plane is one character like any other.
namespace StringFunctions {

// The Levenshtein distance with unit costs: the fewest single-character insertions, deletions
// and substitutions that turn one text into the other. Letter case is significant ("a" and "A"
// are 1 apart); callers that want it ignored upper-case both texts first. Time grows with the
// product of the two lengths, memory with the second length.
int32_t EditDistance(const QString& first, const QString& second);

// Whether EditDistance(first, second) is at most limit, always with the same answer as the full
// computation, but without it: only the cells within `limit` of the diagonal are computed and
// the scan stops as soon as a whole row exceeds the limit. Time grows with the length times the
// limit, so a long answer judged with a small limit costs little. A negative limit accepts
// nothing.
bool IsWithinEditDistance(const QString& first, const QString& second, int32_t limit);
// The same on texts already held as code points, for callers that keep them so (a question's
// accepted answers, judged against a whole class) and need no conversion on every call.
bool IsWithinEditDistance(std::span<const char32_t> first, std::span<const char32_t> second, int32_t limit);

} // namespace StringFunctions
