/*
 * Checks helpers that convert numbers, letters, base 36, colours and time offsets to and from
 * text, along with list clean-up and a standard deviation. Many tests run a table of inputs and
 * expected results through one function, so a new case is a new row. The tables lean on the edges:
 * empty input, characters that do not belong, the largest values and the points where a further
 * digit or letter begins.
 */
#include "util/General.h"

#include <QColor>
#include <QTimeZone>
#include <cmath>
#include <gtest/gtest.h>

namespace {

TEST(GeneralConversions, BooleanToString)
{
    EXPECT_EQ(General::booleanToString(true), QStringLiteral("1"));
    EXPECT_EQ(General::booleanToString(false), QStringLiteral("0"));
}

// Letters count like spreadsheet columns, with no zero digit: 28 is 1 * 26 + 2, so AB, and 702 is
// 26 * 26 + 26, so ZZ. Two letters are the limit; 703, zero and negative numbers give an empty
// string.
TEST(GeneralConversions, NumberToLetter)
{
    const struct
    {
        int32_t n;
        const char* letters;
    } cases[] = { { 1, "A" }, { 26, "Z" }, { 27, "AA" }, { 28, "AB" }, { 52, "AZ" }, { 53, "BA" },
        { 702, "ZZ" }, { 0, "" }, { -5, "" }, { 703, "" } };
    for (const auto& c : cases)
        EXPECT_EQ(General::NumberToLetter(c.n), QString::fromUtf8(c.letters)) << c.n;
}

// Positions start at 1 and 0 means not found, also for an empty search text. In aaaa the matches
// are at 1 and 3, so the last is 3; in aaa the match at 1 uses up the second a and none is left.
TEST(GeneralConversions, InStrLast)
{
    const struct
    {
        const char* source;
        const char* find;
        int32_t expected;
    } cases[] = {
        { "a/b/c", "/", 4 },
        { "abc", "/", 0 },
        { "aaa", "aa", 1 }, // occurrences counted from the left without overlap
        { "aaaa", "aa", 3 },
        { "xAy", "a", 2 }, // case ignored
        { "school.example/quizzes/ab12", "/", 23 },
        { "", "/", 0 },
        { "abc", "", 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(General::InStrLast(QString::fromUtf8(c.source), QString::fromUtf8(c.find)), c.expected)
            << c.source << " / " << c.find;
}

// The digits after the point are minutes, not a fraction of an hour: 5 hours 45 minutes give 5.45.
// Seconds beyond full minutes are dropped, so 59 gives 0.
TEST(GeneralConversions, GMTOffset)
{
    const struct
    {
        int32_t seconds;
        double expected;
    } cases[] = { { 0, 0.0 }, { 3600, 1.0 }, { -5 * 3600, -5.0 }, { 5 * 3600 + 45 * 60, 5.45 },
        { -30 * 60, -0.3 }, { -(3 * 3600 + 30 * 60), -3.3 }, { 14 * 3600, 14.0 }, { 59, 0.0 } };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(General::GMTOffsetFromSeconds(c.seconds), c.expected) << c.seconds;

    EXPECT_DOUBLE_EQ(
        General::GetGMTOffset(), General::GMTOffsetFromSeconds(QDateTime::currentDateTime().offsetFromUtc()));
}

// Base36To10 returns decimal text, hence the comparison with QString::number. The last row is the
// largest unsigned 64-bit value, which a double or a signed 64-bit number could not hold exactly.
TEST(GeneralConversions, Base36BothWays)
{
    const struct
    {
        uint64_t value;
        const char* text;
    } cases[] = { { 0, "0" }, { 9, "9" }, { 10, "a" }, { 35, "z" }, { 36, "10" }, { 1295, "zz" },
        { 1296, "100" }, { 2147483647ull, "zik0zj" }, { (1ull << 53) - 1, "2gosa7pa2gv" },
        { 18446744073709551615ull, "3w5e11264sgsf" } };
    for (const auto& c : cases) {
        EXPECT_EQ(General::Base10To36(c.value), QString::fromUtf8(c.text)) << c.value;
        EXPECT_EQ(General::Base36To10(QString::fromUtf8(c.text)), QString::number(c.value)) << c.text;
    }
}

TEST(GeneralConversions, Base36ToDecimalEdgeCases)
{
    const struct
    {
        const char* text;
        const char* decimal;
    } cases[] = {
        { "zz", "1295" },
        { "ZZ", "1295" },
        { "", "0" },
        { "1-", "36" }, // a character that is no digit counts as 0
        { "00001", "1" },
        { "3w5e11264sgsg", "18446744073709551615" }, // one past the largest saturates
        { "zzzzzzzzzzzzzzzzzzzzzzzz", "18446744073709551615" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(General::Base36To10(QString::fromUtf8(c.text)), QString::fromUtf8(c.decimal)) << c.text;
}

// Only the first character counts in Base36Val, so zq gives 35. Out of range, Base36Str gives an
// empty string, while Base36Val gives 0.
TEST(GeneralConversions, Base36Digits)
{
    EXPECT_EQ(General::Base36Str(0), QStringLiteral("0"));
    EXPECT_EQ(General::Base36Str(10), QStringLiteral("a"));
    EXPECT_EQ(General::Base36Str(35), QStringLiteral("z"));
    EXPECT_EQ(General::Base36Str(36), QString());

    const struct
    {
        const char* text;
        uint64_t value;
    } cases[] = { { "0", 0 }, { "9", 9 }, { "a", 10 }, { "Z", 35 }, { "zq", 35 }, { "", 0 }, { "-", 0 },
        { "é", 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(General::Base36Val(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(GeneralConversions, ColoursAsText)
{
    EXPECT_EQ(General::colorToString(QColor(255, 8, 0)), QStringLiteral("FF0800"));
    EXPECT_EQ(General::colorToString(QColor(255, 128, 0)), QStringLiteral("FF8000"));
    EXPECT_EQ(General::colorToString(QColor(0, 0, 0)), QStringLiteral("000000"));

    const struct
    {
        // Text is read in pairs of characters, not bytes, from the left: 12345 splits into 12, 34
        // and 5. The literals with hexadecimal escapes are split because such an escape would
        // swallow the hexadecimal digits after it.
        const char* text;
        int red, green, blue;
    } cases[] = {
        { "ff0800", 255, 8, 0 },
        { "FF0800", 255, 8, 0 },
        { "FF", 255, 0, 0 }, // missing pairs give 0
        { "12345", 0x12, 0x34, 5 },
        { "", 0, 0, 0 },
        { "zz10gg", 0, 0x10, 0 }, // a pair without hexadecimal digits gives 0
        { "-1-1-1", 0, 0, 0 },
        { "1 2 3 ", 1, 2, 3 }, // a pair ends at its first non-digit
        { " 1", 0, 0, 0 },
        { "1\xc3\xa9"
          "0A0b",
            1, 10, 11 }, // so does a character beyond ASCII
        { "\xc3\xa9"
          "F",
            0, 0, 0 },
    };
    for (const auto& c : cases) {
        const QColor color = General::StringToColor(QString::fromUtf8(c.text));
        EXPECT_EQ(color.red(), c.red) << c.text;
        EXPECT_EQ(color.green(), c.green) << c.text;
        EXPECT_EQ(color.blue(), c.blue) << c.text;
    }

    // Every colour text written reads back to the same colour.
    for (int v = 0; v < 256; ++v) {
        // The three components run differently, so swapped channels show, and small values test
        // the padding: v = 2 gives 02FD0E.
        const QColor color(v, 255 - v, (v * 7) % 256);
        EXPECT_TRUE(General::colorsEqual(General::StringToColor(General::colorToString(color)), color)) << v;
    }
}

TEST(GeneralConversions, ColoursCompareByComponentsOnly)
{
    EXPECT_TRUE(General::colorsEqual(QColor(1, 2, 3), QColor(1, 2, 3, 10)));
    EXPECT_FALSE(General::colorsEqual(QColor(1, 2, 3), QColor(1, 2, 4)));
    EXPECT_FALSE(General::colorsEqual(QColor(1, 2, 3), QColor(0, 2, 3)));
}

TEST(GeneralConversions, HexPad)
{
    EXPECT_EQ(General::HexPad(QStringLiteral("F"), 2), QStringLiteral("0F"));
    EXPECT_EQ(General::HexPad(QStringLiteral(""), 2), QStringLiteral("00"));
    EXPECT_EQ(General::HexPad(QStringLiteral("ABC"), 2), QStringLiteral("ABC"));
}

// The list is changed in place. Case is ignored but accents count: the second Éclair goes, eclair
// stays.
TEST(GeneralConversions, RemoveDuplicatesKeepsFirstOccurrence)
{
    QStringList list = { QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("a"),
        QStringLiteral("c") };
    General::RemoveDuplicates(list);
    EXPECT_EQ(list, (QStringList { QStringLiteral("b"), QStringLiteral("A"), QStringLiteral("c") }));

    QStringList accents = { QStringLiteral("Éclair"), QStringLiteral("éclair"), QStringLiteral("eclair"),
        QString(), QString() };
    General::RemoveDuplicates(accents);
    EXPECT_EQ(accents, (QStringList { QStringLiteral("Éclair"), QStringLiteral("eclair"), QString() }));
}

// The mean of the first list is 5 and the squared deviations add up to 32; 32 / 8 is 4, whose root
// is 2. An empty list gives NaN, which equals nothing, so it needs isnan.
TEST(GeneralConversions, StandardDeviation)
{
    EXPECT_DOUBLE_EQ(General::StandardDeviation({ 2, 4, 4, 4, 5, 5, 7, 9 }), 2.0);
    EXPECT_DOUBLE_EQ(General::StandardDeviation({ 42 }), 0.0);
    EXPECT_DOUBLE_EQ(General::StandardDeviation({ 1, 3 }), 1.0); // divisor n, not n - 1
    EXPECT_TRUE(std::isnan(General::StandardDeviation({})));
}

TEST(GeneralConversions, ConvertTextSizeKeepsTheSize)
{
    for (const int32_t size : { 0, 9, 12, 24, 144 })
        for (const int32_t direction : { 0, 1 })
            EXPECT_EQ(General::ConvertTextSize(size, direction), size);
}

// Whole numbers are written without a point. Others are rounded to ten decimals and lose trailing
// zeros but keep one decimal, so 2.00000000001 becomes 2.0. A minus sign is dropped when the
// result is zero.
TEST(GeneralConversions, MyCStr)
{
    const struct
    {
        double value;
        const char* text;
    } cases[] = {
        { 3, "3" },
        { 3.5, "3.5" },
        { -2, "-2" },
        { 12, "12" },
        { 4.0 / 3.0, "1.3333333333" },
        { 2.00000000001, "2.0" },
        { 1.25, "1.25" },
        { -7.1, "-7.1" },
        { 0, "0" },
        { -0.0, "0" },
        { 0.5, "0.5" },
        { -0.25, "-0.25" },
        { -1e-12, "0.0" },
        { 1e15, "1000000000000000" },
        { 1e20, "100000000000000000000" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(General::MyCStr(c.value), QString::fromUtf8(c.text)) << c.value;
}

} // namespace
