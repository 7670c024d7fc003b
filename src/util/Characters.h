#pragma once

#include <QString>
#include <QStringView>
#include <vector>

// Character-level helpers shared by the readers and matchers of text.
namespace Characters {

// The text as Unicode code points: a surrogate pair is one point, and a lone surrogate stays a
// character of its own.
std::vector<char32_t> CodePoints(QStringView text);
// The same points appended to points.
void AppendCodePoints(QStringView text, std::vector<char32_t>& points);
// The points of QString::toUpper() of the text appended to points. Text of ASCII characters only
// is upper-cased here, without a temporary string (only a to z change there); any other text goes
// through toUpper itself, so letters whose capitals are longer ("ß" to "SS") come out the same.
void AppendUpperCodePoints(QStringView text, std::vector<char32_t>& points);

// The code point at a UTF-16 position, and in length its length there: 2 for a surrogate pair,
// 1 for any other unit (a lone surrogate stays a character of its own).
char32_t CodePointAt(QStringView text, qsizetype at, qsizetype& length);

// From a UTF-16 position, up to count characters (code points) back or forward, never splitting a
// surrogate pair and never past either end of the text.
qsizetype StepBack(QStringView text, qsizetype at, int count);
qsizetype StepForward(QStringView text, qsizetype at, int count);

// The value of an ASCII hexadecimal digit of either case; -1 for any other byte.
int HexDigitValue(char c);

// The text without any CR or LF: what goes into a protocol line, where one would end the line
// early, and what is compared regardless of line ends.
QString WithoutLineEnds(QString text);

} // namespace Characters
