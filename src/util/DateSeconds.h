#pragma once

#include <QDateTime>

// Dates travel in records as a count of whole seconds on the local wall clock since
// 1904-01-01 00:00, the count the peers' date type keeps. Both directions live here so that the
// readers and the writers of records agree.
namespace General {

// The local date and time that many seconds after the origin; the fraction is dropped toward
// zero, and counts beyond about 300,000 years either way are held at that limit. A time the
// local zone skips (clocks going forward) gives the first later time it has.
QDateTime DateFromTotalSeconds(double totalSeconds);
// The whole seconds of a date since the origin, on the local wall clock; 0 for an invalid date.
double TotalSecondsOfDate(const QDateTime& date);

} // namespace General
