#pragma once

#include <QString>
#include <cstdint>

// Numbers that records carry as text. The peers read them back with their own Val, so the text
// is always plain ASCII: digits, "-" and "." as the decimal point, whatever the process locale
// (a German desktop must not put "2,5" into a file or an upload).
namespace General {

// Decimal digits, "-" in front when negative.
QString Str(int32_t value);
QString Str(int64_t value);
// A whole number without a decimal point ("2", "-1", "1500"); any other finite number in the
// shortest text that Val reads back to the same double ("2.5", "0.1", "1e-07"); an infinity as
// "1e999" or "-1e999", which Val reads back as that infinity.
QString Str(double value);
// The pattern "#": the value rounded to the nearest whole number (halves away from zero), digits
// only, saturating at the 64-bit limits; 0 for a value that is not a number.
QString FormatWhole(double value);

} // namespace General
