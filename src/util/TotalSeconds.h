#pragma once

#include <cstdint>

class QDateTime;

// A date as the family's programs count it in records: whole seconds since 1904-01-01 00:00 on
// the local wall clock. The teacher's server reads the number back into its own date of the same
// kind, so the count follows the clock the student sees, not UTC.
namespace General {

// The whole seconds (rounded down) of the date's local wall-clock time since 1904-01-01 00:00.
int64_t TotalSeconds(const QDateTime& date);
// The local date and time that many seconds after 1904-01-01 00:00 on the wall clock; the
// fraction is dropped toward negative infinity. A count beyond the years 1 to 9999 saturates
// at their ends; a count that is not a number gives the start, 1904-01-01 00:00.
QDateTime DateFromTotalSeconds(double seconds);

}  // namespace General
