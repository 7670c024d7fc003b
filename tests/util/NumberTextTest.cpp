/*
 * Checks the conversions between numbers, dates and text that must not vary with the user's
 * locale. Doubles are written out and read back through Val, also while a locale with a decimal
 * comma is in force. Dates are counted in seconds of the local wall clock since the start of 1904
 * and turned back again, partly in a fixed time zone. Locale and time zone are process state, so
 * helper objects change them for the length of one test.
 */
#include "util/NumberText.h"

#include "support/CommaLocale.h"
#include "util/DateSeconds.h"
#include "util/ProgramVersion.h"
#include "util/Val.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>
#include <ctime>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Puts the process into a time zone one hour east of UTC (with European summer time) for its
// lifetime, so that local and universal time differ.
class EastOfUtc
{
public:
    EastOfUtc()
        : mySaved(qgetenv("TZ"))
        , myHadTZ(qEnvironmentVariableIsSet("TZ"))
    {
        // In this notation the sign is reversed: CET-1 lies one hour east of UTC. Summer time runs
        // from the last Sunday in March to the last Sunday in October.
        qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
        // The C library keeps its own copy of the zone settings, so it has to reread the variable
        // after each change.
        tzset();
    }
    ~EastOfUtc()
    {
        // An unset variable and one set to an empty text are different states, hence the separate
        // flag.
        if (myHadTZ)
            qputenv("TZ", mySaved);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray mySaved;
    bool myHadTZ;
};

struct DoubleCase
{
    double value;
    const char* text;
};

// Negative zero loses its sign, and infinity becomes 1e999, a number too large for a double, so
// that reading it back overflows to infinity again.
const DoubleCase kDoubleCases[] = {
    { 0, "0" },
    { -0.0, "0" },
    { 2, "2" },
    { -1, "-1" },
    { 1500, "1500" },
    { 2.5, "2.5" },
    { -2.5, "-2.5" },
    { 0.1, "0.1" },
    { 250, "250" },
    { 0.725 * 1000, "725" },
    { 0.09 * 1000, "90" },
    { 1e15, "1000000000000000" },
    { 123456.789, "123456.789" },
    { 1e-7, "1e-07" },
    { 1.0 / 3.0, "0.3333333333333333" },
    { std::numeric_limits<double>::infinity(), "1e999" },
    { -std::numeric_limits<double>::infinity(), "-1e999" },
};

} // namespace

TEST(NumberText, DoublesAreWholeWithoutPointOrShortestWithAPoint)
{
    for (const auto& c : kDoubleCases)
        EXPECT_EQ(General::Str(c.value), QString::fromLatin1(c.text)) << c.text;
}

TEST(NumberText, EveryTextReadsBackToTheSameDoubleUnderACommaLocale)
{
    const CommaLocale comma;
    // Makes sure the comma is really in force; otherwise the test would pass without proving
    // anything.
    ASSERT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    // Includes the largest and smallest positive doubles and whole values such as 2e20 that no
    // 64-bit integer can hold.
    const double values[] = { 0, 2.5, -2.5, 0.1, 1.0 / 3.0, 1e-7, 6.02214076e23, 1e300, -1e-300, 1e16, 2e20,
        725, 0.725, std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min(),
        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity() };
    for (const double value : values) {
        const QString text = General::Str(value);
        EXPECT_FALSE(text.contains(QLatin1Char(','))) << text.toStdString();
        EXPECT_EQ(Val(text), value) << text.toStdString();
    }
    for (const auto& c : kDoubleCases)
        EXPECT_EQ(General::Str(c.value), QString::fromLatin1(c.text)) << c.text;
}

TEST(NumberText, IntegersAndWholeFormat)
{
    const CommaLocale comma;
    EXPECT_EQ(General::Str(int32_t(-150)), QStringLiteral("-150"));
    EXPECT_EQ(General::Str(int32_t(1234567)), QStringLiteral("1234567")); // no grouping
    EXPECT_EQ(General::Str(std::numeric_limits<int32_t>::min()), QStringLiteral("-2147483648"));
    EXPECT_EQ(General::Str(int64_t(3000000000)), QStringLiteral("3000000000"));

    // Halves round away from zero, NaN counts as 0, and values beyond the 64-bit range stop at its
    // nearest end.
    const struct
    {
        double value;
        const char* text;
    } whole[] = {
        { 0, "0" },
        { 3786825600, "3786825600" },
        { 2.5, "3" },
        { -2.5, "-3" },
        { 2.4, "2" },
        { 1234567.0, "1234567" },
        { std::nan(""), "0" },
        { 1e300, "9223372036854775807" },
        { -1e300, "-9223372036854775808" },
    };
    for (const auto& c : whole)
        EXPECT_EQ(General::FormatWhole(c.value), QString::fromLatin1(c.text)) << c.text;
}

TEST(TotalSeconds, CountsTheLocalWallClockFrom1904)
{
    const QDateTime start(QDate(1904, 1, 1), QTime(0, 0), Qt::LocalTime);
    EXPECT_EQ(General::TotalSecondsOfDate(start), 0);
    // From 1904 to 1970 there are 66 years with 17 leap days, 24107 days in all; times 86400 that
    // is 2082844800.
    const QDateTime epoch(QDate(1970, 1, 1), QTime(0, 0), Qt::LocalTime);
    EXPECT_EQ(General::TotalSecondsOfDate(epoch), 2082844800);
    // Milliseconds are dropped, never rounded up.
    const QDateTime later(QDate(2024, 3, 5), QTime(13, 14, 15, 999), Qt::LocalTime);
    EXPECT_EQ(General::TotalSecondsOfDate(later), 3792489255);
    EXPECT_EQ(
        General::TotalSecondsOfDate(QDateTime(QDate(1903, 12, 31), QTime(23, 59, 59, 500), Qt::LocalTime)),
        -1);

    // The same instant given in UTC counts by the local clock it shows.
    EXPECT_EQ(General::TotalSecondsOfDate(later.toUTC()), 3792489255);
}

TEST(TotalSeconds, FollowsTheLocalClockNotUtc)
{
    const EastOfUtc zone;
    const QDateTime utc(QDate(2024, 3, 5), QTime(12, 14, 15), Qt::UTC);
    EXPECT_EQ(General::TotalSecondsOfDate(utc), 3792489255); // 13:14:15 on the local clock
    const QDateTime back = General::DateFromTotalSeconds(3792489255.0);
    EXPECT_EQ(back.time(), QTime(13, 14, 15));
    // At 10:00 UTC on 1 July the local clock shows 12:00, so the count is 44012 days plus 43200
    // seconds, or 3802680000.
    EXPECT_EQ(back.toUTC(), utc);
    // Summer time: two hours east.
    EXPECT_EQ(General::TotalSecondsOfDate(QDateTime(QDate(2024, 7, 1), QTime(10, 0), Qt::UTC)), 3802680000);
}

TEST(TotalSeconds, DateFromTotalSecondsIsTheInverse)
{
    const QDateTime later(QDate(2024, 3, 5), QTime(13, 14, 15), Qt::LocalTime);
    EXPECT_EQ(General::DateFromTotalSeconds(3792489255.0), later);
    EXPECT_EQ(General::DateFromTotalSeconds(3792489255.7), later);
    EXPECT_EQ(General::DateFromTotalSeconds(0), QDateTime(QDate(1904, 1, 1), QTime(0, 0), Qt::LocalTime));
    EXPECT_EQ(General::DateFromTotalSeconds(std::nan("")),
        QDateTime(QDate(1904, 1, 1), QTime(0, 0), Qt::LocalTime));
    // Such counts lie far outside what a date can hold, yet the answer must still be a valid date.
    EXPECT_TRUE(General::DateFromTotalSeconds(1e300).isValid());
    EXPECT_TRUE(General::DateFromTotalSeconds(-1e300).isValid());
    EXPECT_EQ(General::TotalSecondsOfDate(General::DateFromTotalSeconds(123456789)), 123456789);
}

TEST(ProgramVersion, FileVersionTextIsHexOfThePackedVersion)
{
    // Each part takes one hex digit: 5, 2, 1 pack to 5 * 256 + 2 * 16 + 1 = 1313, which is 521 in
    // hex. Leading zeros are dropped, so 0, 1, 0 gives "10".
    EXPECT_EQ(ProgramVersion::FileVersionText(5, 2, 1), QStringLiteral("521"));
    EXPECT_EQ(ProgramVersion::FileVersionText(10, 0, 0), QStringLiteral("A00"));
    EXPECT_EQ(ProgramVersion::FileVersionText(0, 1, 0), QStringLiteral("10"));
    EXPECT_EQ(Val(QString(QStringLiteral("&h") + ProgramVersion::FileVersionText(5, 2, 1))), 1313);
    EXPECT_EQ(ProgramVersion::FileVersionText(),
        ProgramVersion::FileVersionText(
            ProgramVersion::Major(), ProgramVersion::Minor(), ProgramVersion::Third()));
}
