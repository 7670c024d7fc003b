/*
 * Checks two string predicates against tables of inputs, with the edge cases beside the plain
 * ones; they differ on the empty string, which counts as whitespace but not as a line end.
 */
#include "rtfhtml/Extensions.h"

#include "support/QtPrinters.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

// One other character is enough to fail the whole string. The no-break space, the em space and the
// form feed all count as other characters, so a general Unicode space test would not do here.
TEST(Extensions, IsWhitespaceTakesBlanksTabsAndLineEndsOnly)
{
    const struct
    {
        QString text;
        bool expected;
    } cases[] = {
        { QString(), true },
        { QStringLiteral(" "), true },
        { QStringLiteral("\t"), true },
        { QStringLiteral("\r"), true },
        { QStringLiteral("\n"), true },
        { QStringLiteral(" \t\r\n "), true },
        { QStringLiteral("a"), false },
        { QStringLiteral(" a "), false },
        { QString(QChar(0x00A0)), false },
        { QString(QChar(0x2003)), false },
        { QStringLiteral("\f"), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Extensions::IsWhitespace(c.text), c.expected) << c.text.toStdString();
}

// CR LF is a single line end, but LF CR is two and fails.
TEST(Extensions, IsEOLTakesExactlyOneLineEnd)
{
    const struct
    {
        QString text;
        bool expected;
    } cases[] = {
        { QStringLiteral("\r"), true },
        { QStringLiteral("\n"), true },
        { QStringLiteral("\r\n"), true },
        { QString(), false },
        { QStringLiteral(" "), false },
        { QStringLiteral("\n\n"), false },
        { QStringLiteral("\n\r"), false },
        { QStringLiteral("\r\r"), false },
        { QStringLiteral("a"), false },
        { QStringLiteral("a\n"), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Extensions::IsEOL(c.text), c.expected) << c.text.toStdString();
}

} // namespace
