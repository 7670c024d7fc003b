#include "util/DateSeconds.h"

#include <algorithm>
#include <cmath>

namespace {

// Far beyond any real date, well inside what QDateTime can hold.
constexpr double kSecondsLimit = 1e13;

QDateTime origin()
{
    // The wall clock is counted as if it had no offset, so the count is the same in every zone.
    return QDateTime(QDate(1904, 1, 1), QTime(0, 0), Qt::UTC);
}

}  // namespace

namespace General {

QDateTime DateFromTotalSeconds(double totalSeconds)
{
    double seconds = std::trunc(totalSeconds);
    if (std::isnan(seconds))
        seconds = 0;
    seconds = std::clamp(seconds, -kSecondsLimit, kSecondsLimit);
    const QDateTime wallClock = origin().addSecs(static_cast<qint64>(seconds));
    return QDateTime(wallClock.date(), wallClock.time(), Qt::LocalTime);
}

double TotalSecondsOfDate(const QDateTime& date)
{
    if (!date.isValid())
        return 0;
    const QDateTime local = date.toLocalTime();
    const QDateTime wallClock(local.date(), QTime(local.time().hour(), local.time().minute(),
                                                  local.time().second()),
                              Qt::UTC);
    return static_cast<double>(origin().secsTo(wallClock));
}

}  // namespace General
