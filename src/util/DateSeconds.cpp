#include "util/DateSeconds.h"

#include <algorithm>
#include <cmath>

namespace {

// Far beyond any real date, well inside what QDateTime can hold.
constexpr double kSecondsLimit = 1e13;

// Zones skip whole quarter hours, two hours at the very most.
constexpr qint64 kClockJumpStep = 15 * 60;
constexpr qint64 kLongestClockJump = 3 * 60 * 60;

QDateTime origin()
{
    // The wall clock is counted as if it had no offset, so the count is the same in every zone.
    return QDateTime(QDate(1904, 1, 1), QTime(0, 0), Qt::UTC);
}

} // namespace

namespace General {

QDateTime DateFromTotalSeconds(double totalSeconds)
{
    double seconds = std::trunc(totalSeconds);
    if (std::isnan(seconds))
        seconds = 0;
    seconds = std::clamp(seconds, -kSecondsLimit, kSecondsLimit);
    const QDateTime wallClock = origin().addSecs(static_cast<qint64>(seconds));
    // A wall-clock time that the local zone skips (the hour clocks jump over in spring) makes no
    // valid local date, and an invalid date would be dropped from the student's record when it is
    // written again: such a time moves forward to the first one the zone has.
    for (qint64 shift = 0; shift <= kLongestClockJump; shift += kClockJumpStep) {
        const QDateTime candidate = wallClock.addSecs(shift);
        const QDateTime local(candidate.date(), candidate.time(), Qt::LocalTime);
        if (local.isValid())
            return local;
    }
    return QDateTime(wallClock.date(), wallClock.time(), Qt::LocalTime);
}

double TotalSecondsOfDate(const QDateTime& date)
{
    if (!date.isValid())
        return 0;
    const QDateTime local = date.toLocalTime();
    const QDateTime wallClock(
        local.date(), QTime(local.time().hour(), local.time().minute(), local.time().second()), Qt::UTC);
    return static_cast<double>(origin().secsTo(wallClock));
}

} // namespace General
