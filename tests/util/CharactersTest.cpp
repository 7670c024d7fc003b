/*
 * Checks the text helpers of Characters against tables of cases, one loop per table, with EXPECT
 * rather than ASSERT so that one failing row doesn't hide the rows after it. The appending helpers
 * start from a vector that already holds a '#', so one that cleared its target would fail. The
 * upper-casing test builds its expected points with AppendCodePoints, which the first test holds
 * to literal numbers: when both fail, look at the first one first.
 */
#include "util/Characters.h"

#include <QString>
#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(Characters, CodePointsJoinOnlyWholeSurrogatePairs)
{
    // The two halves of U+1F600: 0x10000 + (0xD83D - 0xD800) * 0x400 + (0xDE00 - 0xDC00) =
    // 0x1F600. They are kept apart so that the rows can place one alone or both reversed.
    const QChar high(0xD83D);
    const QChar low(0xDE00);
    const struct
    {
        const char* what;
        QString text;
        // A half without its partner is expected as its own value, neither dropped nor replaced by
        // U+FFFD.
        std::vector<char32_t> expected;
    } cases[] = {
        { "empty", QString(), {} },
        { "plain", QStringLiteral("aß€"), { U'a', U'ß', U'€' } },
        { "a pair", QStringLiteral("x\U0001F600y"), { U'x', 0x1F600, U'y' } },
        { "a lone high surrogate at the end", QString(QStringLiteral("x")) + high, { U'x', 0xD83D } },
        { "a lone low surrogate", QString(low) + QStringLiteral("x"), { 0xDE00, U'x' } },
        { "a pair the wrong way round", QString(low) + high, { 0xDE00, 0xD83D } },
        { "a high surrogate before a letter", QString(high) + QStringLiteral("x"), { 0xD83D, U'x' } },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Characters::CodePoints(c.text), c.expected) << c.what;
        // Appending keeps what was there and adds the same points.
        std::vector<char32_t> appended { U'#' };
        Characters::AppendCodePoints(c.text, appended);
        std::vector<char32_t> expected { U'#' };
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(appended, expected) << c.what;
    }
}

// The ASCII path must give exactly what upper-casing the whole text with Qt gives, and every
// other text must take Qt's path, including letters whose capitals are longer or outside the BMP.
TEST(Characters, UpperCodePointsAreThoseOfQtsUpperCasing)
{
    QString everyAscii;
    for (char16_t c = 0; c < 0x80; ++c)
        everyAscii += QChar(c);
    // 31 characters repeated 400 times make 12400, so in the row ending in an accent the only
    // character beyond ASCII is the very last: a check that stopped early would miss it.
    const QString longAscii = QStringLiteral("The Quick brown fox, 42 times! ").repeated(400);
    const struct
    {
        const char* what;
        QString text;
    } cases[] = {
        { "empty", QString() },
        { "ASCII lower", QStringLiteral("paris") },
        { "ASCII mixed case with digits and marks", QStringLiteral("St. Paul's 1492-x{z}@[`]") },
        { "every ASCII character", everyAscii },
        { "long ASCII", longAscii },
        { "long ASCII ending in an accent", longAscii + QStringLiteral("\u00E9") },
        { "accented", QStringLiteral("\u00E9t\u00E9 Fran\u00E7ois") },
        { "sharp s grows", QStringLiteral("stra\u00DFe") },
        { "dotted capital I", QStringLiteral("\u0130stanbul i") },
        { "n with apostrophe grows", QStringLiteral("\u0149a") },
        { "ligature grows", QStringLiteral("\uFB01nal") },
        { "Greek final sigma", QStringLiteral("\u03BF\u03C2") },
        { "outside the BMP", QStringLiteral("\U00010428x") },
        { "a lone surrogate", QString(QChar(0xD801)) + QStringLiteral("ab") },
    };
    for (const auto& c : cases) {
        std::vector<char32_t> appended { U'#' };
        Characters::AppendUpperCodePoints(c.text, appended);
        std::vector<char32_t> expected { U'#' };
        // The whole text is upper-cased before it is split, since one letter can become two
        // points: "ß" gives 'S', 'S'.
        Characters::AppendCodePoints(c.text.toUpper(), expected);
        EXPECT_EQ(appended, expected) << c.what;
    }
    // The lengths that change are really tested.
    EXPECT_EQ(QStringLiteral("stra\u00DFe").toUpper(), QStringLiteral("STRASSE"));
}

TEST(Characters, HexDigitValuesOfEitherCaseAndNothingBeside)
{
    // The marks and letters answered with -1 are mostly the direct neighbours of the three digit
    // ranges, such as '/' before '0' and ':' after '9', to catch a bound off by one. '\xE4' is
    // negative where char is signed.
    const struct
    {
        char c;
        int expected;
    } cases[] = {
        { '0', 0 },
        { '9', 9 },
        { 'a', 10 },
        { 'f', 15 },
        { 'A', 10 },
        { 'F', 15 },
        { '/', -1 },
        { ':', -1 },
        { '@', -1 },
        { 'G', -1 },
        { '`', -1 },
        { 'g', -1 },
        { ' ', -1 },
        { '\xE4', -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Characters::HexDigitValue(c.c), c.expected) << c.c;
}

TEST(Characters, WithoutLineEndsDropsEveryCarriageReturnAndLineFeedOnly)
{
    // Nothing takes the place of a dropped line end, so "a\r\nb" joins to "ab".
    const struct
    {
        QString text;
        QString expected;
    } cases[] = {
        { QStringLiteral("plain"), QStringLiteral("plain") },
        { QStringLiteral("a\r\nb"), QStringLiteral("ab") },
        { QStringLiteral("\rlone\nends\n\r"), QStringLiteral("loneends") },
        { QStringLiteral("\r\n\r\n"), QString() },
        // Other line breaks and separators are text, not line ends of the protocol.
        { QStringLiteral("tab\tform\ffeed\u2028"), QStringLiteral("tab\tform\ffeed\u2028") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Characters::WithoutLineEnds(c.text), c.expected) << qPrintable(c.text);
}

} // namespace
