/*
 * Checks the reading of a number from the start of a text, as a double or a 32-bit integer, and
 * the narrowing of one to the other. Text without a number gives 0, and values out of range become
 * infinity as doubles and the nearest limit as integers. Wide and byte texts must read alike.
 */
#include "util/Val.h"

#include <QByteArray>
#include <QString>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

struct ValCase
{
    const char* text;
    double expected;
};

TEST(Val, ReadsTheNumberAtTheStartOfTheText)
{
    // An exponent without digits is left unread, so "1e" is 1. Only &h starts a hexadecimal
    // number, so "0x10" stops after its 0, and "nan" and "inf" are plain words here.
    const ValCase cases[] = {
        { "", 0 },
        { "abc", 0 },
        { "12", 12 },
        { "  12", 12 },
        { "\t-7", -7 },
        { "+5", 5 },
        { "12abc", 12 },
        { "3.25", 3.25 },
        { ".5", 0.5 },
        { "-.5", -0.5 },
        { "1e3", 1000 },
        { "1e", 1 },
        { "2E-2x", 0.02 },
        { "&hFF", 255 },
        { "&Hff", 255 },
        { "&h", 0 },
        { "-", 0 },
        { ".", 0 },
        { "1.5.5", 1.5 },
        { "nan", 0 },
        { "inf", 0 },
        { "12 34", 12 },
        { "0x10", 0 },
        { "1000", 1000 },
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(c.text)), c.expected) << c.text;
        EXPECT_DOUBLE_EQ(Val(QByteArrayView(c.text)), c.expected) << c.text;
    }
}

TEST(Val, NeverOverflowsIntoUndefinedValues)
{
    EXPECT_TRUE(std::isinf(Val(QByteArrayView("1e999"))));
    EXPECT_GT(Val(QByteArrayView("1e999")), 0);
    EXPECT_LT(Val(QByteArrayView("-1e999")), 0);
    EXPECT_DOUBLE_EQ(Val(QByteArrayView("1e-999")), 0);
    const QByteArray manyDigits(100000, '9');
    EXPECT_TRUE(std::isinf(Val(QByteArrayView(manyDigits))));
    const QByteArray manyHex = "&h" + QByteArray(5000, 'f');
    EXPECT_TRUE(std::isinf(Val(QByteArrayView(manyHex))));
}

TEST(Val, WholeNumbersAreExact)
{
    // 9007199254740993 is 2^53 + 1, which no double holds; the tie rounds to the even neighbour,
    // 9007199254740992.
    const ValCase cases[] = {
        { "999999999999999", 999999999999999.0 },
        { "-999999999999999", -999999999999999.0 },
        { "9007199254740993", 9007199254740992.0 },
        { "000000000000000000042", 42 },
        { "+7x", 7 },
        { "123456789012345e2", 12345678901234500.0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Val(QByteArrayView(c.text)), c.expected) << c.text;
    // -0.0 equals 0.0, so only the sign bit can show that the minus was kept.
    EXPECT_TRUE(std::signbit(Val(QByteArrayView("-0"))));
}

TEST(Val, LongTextsReadLikeShortOnes)
{
    EXPECT_DOUBLE_EQ(Val(QString(100, QLatin1Char(' ')) + QStringLiteral("-25.5e1")), -255);
    EXPECT_DOUBLE_EQ(Val(QString(200, QLatin1Char('0')) + QStringLiteral("12\u00e9")), 12);
    // Lengths 63, 64 and 65 must read the same through both overloads.
    EXPECT_DOUBLE_EQ(Val(QString(63, QLatin1Char('1')) + QStringLiteral("\u00e9")), Val(QByteArray(63, '1')));
    EXPECT_DOUBLE_EQ(Val(QString(64, QLatin1Char('1'))), Val(QByteArray(64, '1')));
    EXPECT_DOUBLE_EQ(Val(QString(65, QLatin1Char('1'))), Val(QByteArray(65, '1')));
}

TEST(Val, NonAsciiCharacterEndsTheNumber)
{
    EXPECT_DOUBLE_EQ(Val(QStringLiteral("42\u00e9")), 42);
    EXPECT_DOUBLE_EQ(Val(QStringLiteral("\u0663")), 0); // Arabic-Indic digit three is no digit here
}

// Converting a double beyond the integer's range is undefined in C++, so the limits and NaN need
// cases of their own.
TEST(ToInt32, TruncatesTowardZeroAndSaturates)
{
    EXPECT_EQ(ToInt32(2.9), 2);
    EXPECT_EQ(ToInt32(-2.9), -2);
    EXPECT_EQ(ToInt32(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(ToInt32(1e300), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(ToInt32(-1e300), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(ToInt32(std::numeric_limits<double>::infinity()), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(ValInt32(QByteArrayView("99999999999")), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(ValInt32(QStringLiteral("-12.7")), -12);
}

} // namespace
