#include "util/PlaceholderText.h"

#include <gtest/gtest.h>

namespace {

// An error code goes into its message on one line and whole: a message that wraps never leaves its
// number on a line of its own.
TEST(PlaceholderText, AnErrorCodeStandsOnOneLineWhole)
{
    const struct
    {
        const char16_t* code;
        const char16_t* shown;
    } cases[] = {
        { u"0", u"0" },
        { u"WRITING Not all data sent\n0", u"WRITING\u00A0Not\u00A0all\u00A0data\u00A0sent\u00A00" },
        { u"WRITING Not all data sent\r\n10061",
            u"WRITING\u00A0Not\u00A0all\u00A0data\u00A0sent\u00A010061" },
        { u"WRITING ResultsWriter.Run: TheStudent is nil.\n\n",
            u"WRITING\u00A0ResultsWriter.Run:\u00A0TheStudent\u00A0is\u00A0nil." },
        { u"  ERRR\t 17  ", u"ERRR\u00A017" },
        { u"", u"" },
    };
    for (const auto& c : cases) {
        const QString shown = PlaceholderText::ErrorCode(QString::fromUtf16(c.code));
        EXPECT_EQ(shown, QString::fromUtf16(c.shown)) << QString::fromUtf16(c.code).toStdString();
        EXPECT_FALSE(shown.contains(QLatin1Char('\n')) || shown.contains(QLatin1Char('\r'))
            || shown.contains(QLatin1Char(' ')))
            << shown.toStdString();
    }
}

// A code as long as a peer cares to send stays on one line no more than the message around it does:
// it wraps between its words, its last two kept together, and never at a line end of its own.
TEST(PlaceholderText, ALongErrorCodeWrapsBetweenItsWords)
{
    const QString words
        = QStringLiteral("Refused by the teacher's machine for a reason it explains at length\n");
    const QString shown = PlaceholderText::ErrorCode(words.repeated(3) + QStringLiteral("\n 42"));
    EXPECT_GT(shown.size(), PlaceholderText::kLongestUnbrokenErrorCode);
    EXPECT_FALSE(shown.contains(QLatin1Char('\n')));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("length\u00A042"))) << shown.toStdString();
    EXPECT_EQ(shown.count(QChar::Nbsp), 1);
    EXPECT_EQ(shown.count(QLatin1Char(' ')), 3 * 12 - 1);

    // The longest code kept whole, and one character more.
    const QString longest
        = QString(PlaceholderText::kLongestUnbrokenErrorCode - 2, u'x') + QStringLiteral(" 7");
    EXPECT_FALSE(PlaceholderText::ErrorCode(longest).contains(QLatin1Char(' ')));
    EXPECT_EQ(PlaceholderText::ErrorCode(QStringLiteral("y") + longest).count(QLatin1Char(' ')), 0);
    EXPECT_EQ(PlaceholderText::ErrorCode(QStringLiteral("y ") + longest).count(QLatin1Char(' ')), 1);
}

} // namespace
