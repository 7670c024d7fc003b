/*
 * Runs a table of texts through LineEnds::ToCrLf and LineEnds::ToLf and checks that a lone \r, a
 * lone \n and a \r\n pair each become one line end of the wanted form, with the other characters
 * unchanged.
 */
#include "styledtext/LineEnds.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

TEST(LineEnds, EveryShapeBecomesOne)
{
    // Only \r directly followed by \n counts as one end: "\n\r" gives two, and "\r\r\n\n" gives
    // three (a lone \r, the pair, a lone \n).
    const struct
    {
        QString text;
        QString crLf;
        QString lf;
    } cases[] = {
        { QString(), QString(), QString() },
        { QStringLiteral("plain"), QStringLiteral("plain"), QStringLiteral("plain") },
        { QStringLiteral("\r"), QStringLiteral("\r\n"), QStringLiteral("\n") },
        { QStringLiteral("\n"), QStringLiteral("\r\n"), QStringLiteral("\n") },
        { QStringLiteral("\r\n"), QStringLiteral("\r\n"), QStringLiteral("\n") },
        { QStringLiteral("\n\r"), QStringLiteral("\r\n\r\n"), QStringLiteral("\n\n") },
        { QStringLiteral("\r\r\n\n"), QStringLiteral("\r\n\r\n\r\n"), QStringLiteral("\n\n\n") },
        { QStringLiteral("a\r\nb\r\n"), QStringLiteral("a\r\nb\r\n"), QStringLiteral("a\nb\n") },
        { QStringLiteral("a\r\nb\r"), QStringLiteral("a\r\nb\r\n"), QStringLiteral("a\nb\n") },
        { QStringLiteral("a\r\nb\n"), QStringLiteral("a\r\nb\r\n"), QStringLiteral("a\nb\n") },
        { QStringLiteral("\r\n\r\n\n"), QStringLiteral("\r\n\r\n\r\n"), QStringLiteral("\n\n\n") },
        { QStringLiteral("a\r\nb\rc\nd"), QStringLiteral("a\r\nb\r\nc\r\nd"), QStringLiteral("a\nb\nc\nd") },
        { QStringLiteral("caf\u00e9\r\U0001F600\n"), QStringLiteral("caf\u00e9\r\n\U0001F600\r\n"),
            QStringLiteral("caf\u00e9\n\U0001F600\n") },
    };
    for (const auto& c : cases) {
        // Both conversions start from the same mixed input, neither from the other's result.
        // QString's equality treats null and empty as equal, so the first row checks only that no
        // characters appear.
        EXPECT_EQ(LineEnds::ToCrLf(c.text), c.crLf) << c.text.toStdString();
        EXPECT_EQ(LineEnds::ToLf(c.text), c.lf) << c.text.toStdString();
    }
}

} // namespace
