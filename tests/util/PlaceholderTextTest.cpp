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

} // namespace
