#include "util/TotalSeconds.h"

#include <QDateTime>

#include <cmath>

namespace General {

namespace {

// 1904-01-01 to 1970-01-01: 66 years with 17 leap days.
constexpr int64_t kSeconds1904To1970 = (66LL * 365 + 17) * 86400;

// The wall-clock fields of `wall` read as if they were UTC: the local clock's own count.
int64_t wallClockSeconds(const QDateTime& wall)
{
    const QDateTime asUtc(wall.date(), wall.time(), Qt::UTC);
    const int64_t msecs = asUtc.toMSecsSinceEpoch();
    // Round down also before 1970, where integer division would round toward zero.
    const int64_t seconds = msecs >= 0 ? msecs / 1000 : -((-msecs + 999) / 1000);
    return seconds + kSeconds1904To1970;
}

}  // namespace

int64_t TotalSeconds(const QDateTime& date)
{
    return wallClockSeconds(date.toLocalTime());
}

QDateTime DateFromTotalSeconds(double seconds)
{
    const QDateTime first(QDate(1, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime last(QDate(9999, 12, 31), QTime(23, 59, 59), Qt::UTC);
    const double firstSeconds = static_cast<double>(first.toSecsSinceEpoch() + kSeconds1904To1970);
    const double lastSeconds = static_cast<double>(last.toSecsSinceEpoch() + kSeconds1904To1970);
    double whole = std::isnan(seconds) ? 0.0 : std::floor(seconds);
    if (whole < firstSeconds)
        whole = firstSeconds;
    if (whole > lastSeconds)
        whole = lastSeconds;
    const QDateTime wall
        = QDateTime::fromSecsSinceEpoch(static_cast<int64_t>(whole) - kSeconds1904To1970, Qt::UTC);
    return QDateTime(wall.date(), wall.time(), Qt::LocalTime);
}

}  // namespace General
