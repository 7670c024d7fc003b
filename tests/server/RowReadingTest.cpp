/*
 * Checks how column texts become whole numbers, numbers, flags and timestamps, and how child rows
 * are grouped under a parent identifier. The conversions are given malformed and out-of-range text
 * too, for which they return a fixed result and raise no error. The grouping builds on the same
 * idea, since a parent column is compared as a number and not as text.
 */
#include "server/RowReading.h"

#include "server/RowTestHelpers.h"

#include <QTimeZone>
#include <gtest/gtest.h>
#include <limits>

using RowTests::Names;
using RowTests::Table;

TEST(RowReading, ColumnsReadAsWholeNumbersNumbersAndFlags)
{
    // Number takes the numeric start of the text and gives 0 where there is none. Whole cuts that
    // toward zero and holds it within int32_t, so "-12.9" gives -12. Flag is stricter: of these
    // texts just "1" is true.
    const struct
    {
        const char* text;
        int32_t whole;
        double number;
        bool flag;
    } cases[] = {
        { "1", 1, 1, true },
        { "", 0, 0, false },
        { "t", 0, 0, false },
        { "true", 0, 0, false },
        { "01", 1, 1, false },
        { " 1", 1, 1, false },
        { "12.9", 12, 12.9, false },
        { "-12.9", -12, -12.9, false },
        { "0.5", 0, 0.5, false },
        { "7 apples", 7, 7, false },
        { "&h1F", 31, 31, false },
        { "99999999999", std::numeric_limits<int32_t>::max(), 99999999999.0, false },
        { "-99999999999", std::numeric_limits<int32_t>::min(), -99999999999.0, false },
        { "1e400", std::numeric_limits<int32_t>::max(), std::numeric_limits<double>::infinity(), false },
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(RowReading::Whole(text), c.whole) << c.text;
        EXPECT_EQ(RowReading::Number(text), c.number) << c.text;
        EXPECT_EQ(RowReading::Flag(text), c.flag) << c.text;
    }
}

TEST(RowReading, TimestampsAreGMTWhateverZoneTheTimeWasTakenIn)
{
    // Berlin leaves summer time on this day, and 01:30 GMT is the second 02:30 on its clocks, so
    // the conversion must go by the moment and not by the clock time.
    const QDateTime moment(QDate(2024, 10, 27), QTime(1, 30), QTimeZone::utc());
    EXPECT_EQ(RowReading::GMTTimestamp(moment), QStringLiteral("2024-10-27 01:30:00"));
    EXPECT_EQ(RowReading::GMTTimestamp(moment.toTimeZone(QTimeZone("Europe/Berlin"))),
        QStringLiteral("2024-10-27 01:30:00"));
    EXPECT_EQ(RowReading::GMTTimestamp(moment.toOffsetFromUtc(-9000)), QStringLiteral("2024-10-27 01:30:00"));
    EXPECT_EQ(RowReading::GMTTimestamp(moment.toLocalTime()), QStringLiteral("2024-10-27 01:30:00"));
    EXPECT_EQ(RowReading::FromGMTTimestamp(QStringLiteral("2024-10-27 01:30:00")), moment);
    for (const char* bad :
        { "", "2024-13-01 00:00:00", "27.10.2024", "2024-10-27 25:00:00", "2024-10-27 xx" })
        EXPECT_FALSE(RowReading::FromGMTTimestamp(QString::fromUtf8(bad)).isValid()) << bad;
}

TEST(RowReading, ChildRowsAreGroupedByTheNumberTheirParentColumnHolds)
{
    // "3" and "3.0" are both 3, while "", "-0" and "x" all count as 0. "3.5" keeps a group of its
    // own because the key is not cut to a whole number.
    const auto table
        = Table(Names({ "question_id" }), { { "3" }, { "" }, { "3.0" }, { "-0" }, { "x" }, { "3.5" } });
    const ChildRows rows(table.get(), QStringLiteral("question_id"));
    EXPECT_TRUE(rows.IsPresent());
    EXPECT_EQ(rows.RowsOf(3), QList<int32_t>({ 0, 2 }));
    EXPECT_EQ(rows.RowsOf(0), QList<int32_t>({ 1, 3, 4 }));
    EXPECT_EQ(rows.RowsOf(3.5), QList<int32_t>({ 5 }));
    EXPECT_TRUE(rows.RowsOf(4).isEmpty());
    EXPECT_FALSE(ChildRows().IsPresent());
    EXPECT_TRUE(ChildRows().RowsOf(0).isEmpty());
}
