#include "util/DateSeconds.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <limits>
#include <string>

TEST(DateSeconds, CountsWallClockSecondsFrom1904)
{
    struct Case
    {
        double seconds;
        QDate date;
        QTime time;
    };
    const QList<Case> cases = {
        { 0, QDate(1904, 1, 1), QTime(0, 0) },
        { 86400 + 3661, QDate(1904, 1, 2), QTime(1, 1, 1) },
        { 2082844800, QDate(1970, 1, 1), QTime(0, 0) },
        { 3800000000, QDate(2024, 5, 31), QTime(11, 33, 20) },
        { -86400, QDate(1903, 12, 31), QTime(0, 0) },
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
    for (double v : { std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
             std::numeric_limits<double>::quiet_NaN(), 1e300, -1e300 }) {
        const QDateTime date = General::DateFromTotalSeconds(v);
        EXPECT_TRUE(date.isValid()) << v;
    }
    EXPECT_EQ(
        General::TotalSecondsOfDate(General::DateFromTotalSeconds(std::numeric_limits<double>::quiet_NaN())),
        0);
    EXPECT_EQ(General::TotalSecondsOfDate(QDateTime()), 0);
}

// Runs the test body in a given time zone and puts the process's zone back afterwards.
class DateSecondsInZone : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* zone = std::getenv("TZ");
        myHadZone = zone != nullptr;
        if (zone)
            myZone = zone;
    }
    void TearDown() override
    {
        if (myHadZone)
            setenv("TZ", myZone.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    static void UseZone(const char* zone)
    {
        setenv("TZ", zone, 1);
        tzset();
    }

    // The count of a wall-clock date and time, worked out apart from the code under test.
    static double WallClockSeconds(const QDate& date, const QTime& time)
    {
        return static_cast<double>(
            QDateTime(QDate(1904, 1, 1), QTime(0, 0), Qt::UTC).secsTo(QDateTime(date, time, Qt::UTC)));
    }

private:
    bool myHadZone = false;
    std::string myZone;
};

TEST_F(DateSecondsInZone, ATimeTheZoneSkipsBecomesTheNextTimeItHas)
{
    // A rule written out, so no zone database is needed: New York, clocks forward on March's
    // second Sunday at 02:00.
    UseZone("EST5EDT,M3.2.0,M11.1.0");
    const QDate springForward(2026, 3, 8); // clocks go from 02:00 straight to 03:00
    for (const QTime& skipped : { QTime(2, 0), QTime(2, 30), QTime(2, 59, 59) }) {
        const QDateTime date = General::DateFromTotalSeconds(WallClockSeconds(springForward, skipped));
        ASSERT_TRUE(date.isValid()) << skipped.toString().toStdString();
        EXPECT_EQ(date.date(), springForward);
        EXPECT_GE(date.time(), QTime(3, 0));
        EXPECT_LE(date.time(), QTime(3, 15));
    }
    // Times on either side of the jump are kept as they are and count back the same.
    for (const QTime& kept : { QTime(1, 59, 59), QTime(3, 0), QTime(3, 30) }) {
        const double seconds = WallClockSeconds(springForward, kept);
        const QDateTime date = General::DateFromTotalSeconds(seconds);
        EXPECT_EQ(date.time(), kept);
        EXPECT_EQ(General::TotalSecondsOfDate(date), seconds);
    }
}
