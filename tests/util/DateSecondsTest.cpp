#include "util/DateSeconds.h"

#include <gtest/gtest.h>

#include <limits>

TEST(DateSeconds, CountsWallClockSecondsFrom1904)
{
    struct Case {
        double seconds;
        QDate date;
        QTime time;
    };
    const QList<Case> cases = {
        {0, QDate(1904, 1, 1), QTime(0, 0)},
        {86400 + 3661, QDate(1904, 1, 2), QTime(1, 1, 1)},
        {2082844800, QDate(1970, 1, 1), QTime(0, 0)},
        {3800000000, QDate(2024, 5, 31), QTime(11, 33, 20)},
        {-86400, QDate(1903, 12, 31), QTime(0, 0)},
    };
    for (const Case& c : cases) {
        const QDateTime date = General::DateFromTotalSeconds(c.seconds);
        EXPECT_EQ(date.timeSpec(), Qt::LocalTime);
        EXPECT_EQ(date.date(), c.date) << c.seconds;
        EXPECT_EQ(date.time(), c.time) << c.seconds;
        EXPECT_EQ(General::TotalSecondsOfDate(date), c.seconds);
    }
    // Fractions drop toward zero.
    EXPECT_EQ(General::TotalSecondsOfDate(General::DateFromTotalSeconds(59.9)), 59.0);
    EXPECT_EQ(General::TotalSecondsOfDate(General::DateFromTotalSeconds(-59.9)), -59.0);
}

TEST(DateSeconds, ValuesFromPeersNeverBreakTheDate)
{
    for (double v : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN(), 1e300, -1e300}) {
        const QDateTime date = General::DateFromTotalSeconds(v);
        EXPECT_TRUE(date.isValid()) << v;
    }
    EXPECT_EQ(General::TotalSecondsOfDate(General::DateFromTotalSeconds(std::numeric_limits<double>::quiet_NaN())), 0);
    EXPECT_EQ(General::TotalSecondsOfDate(QDateTime()), 0);
}
