#pragma once

#include <QStringView>

#include <vector>

// Character-level helpers shared by the readers and matchers of text.
namespace Characters {

// The text as Unicode code points: a surrogate pair is one point, and a lone surrogate stays a
// character of its own.
std::vector<char32_t> CodePoints(QStringView text);

// The value of an ASCII hexadecimal digit of either case; -1 for any other byte.
int HexDigitValue(char c);

}  // namespace Characters
