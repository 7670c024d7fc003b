// A teacher's text set among the program's own words keeps its directional controls to itself:
// what it opens ends with it, and a closer of nothing of its own closes nothing of the program's.
#include "ui/TextDirection.h"

#include <gtest/gtest.h>

namespace {

TEST(TextDirection, ATextsOwnControlsEndWithIt)
{
    const struct
    {
        const char* name;
        QString text;
        QString balanced;
    } cases[] = {
        { "no controls", QStringLiteral("Haifa"), QStringLiteral("Haifa") },
        { "an embedding closed", QStringLiteral("a\u202Bb\u202Cc"), QStringLiteral("a\u202Bb\u202Cc") },
        { "an isolate closed", QStringLiteral("a\u2067b\u2069c"), QStringLiteral("a\u2067b\u2069c") },
        // On its own the end closes nothing: after the program's letter it would end its embedding.
        { "an end of embedding with nothing to end", QStringLiteral("\u05D0\u202C!"),
            QStringLiteral("\u05D0!") },
        { "an end of isolate with nothing to end", QStringLiteral("a\u2069b"), QStringLiteral("ab") },
        { "an isolate left open", QStringLiteral("a\u2067b"), QStringLiteral("a\u2067b\u2069") },
        { "an override left open", QStringLiteral("a\u202Db"), QStringLiteral("a\u202Db\u202C") },
        { "an embedding inside an isolate, both left open", QStringLiteral("\u2067a\u202Bb"),
            QStringLiteral("\u2067a\u202Bb\u202C\u2069") },
        // An end of embedding never reaches out of an isolate.
        { "an end of embedding inside an isolate", QStringLiteral("\u202Ba\u2066b\u202Cc"),
            QStringLiteral("\u202Ba\u2066bc\u2069\u202C") },
        // An end of isolate ends the embeddings opened inside it too.
        { "an end of isolate over an open embedding", QStringLiteral("\u2067a\u202Eb\u2069c"),
            QStringLiteral("\u2067a\u202Eb\u2069c") },
        { "empty", QString(), QString() },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextDirection::Balanced(c.text), c.balanced) << c.name;
        // A right-to-left text is embedded around its balanced self; any other is only balanced.
        const QString embedded = TextDirection::Embedded(c.text);
        if (c.text.isRightToLeft())
            EXPECT_EQ(embedded, QStringLiteral("\u202B") + c.balanced + QStringLiteral("\u202C")) << c.name;
        else
            EXPECT_EQ(embedded, c.balanced) << c.name;
    }
}

// Openers past the depth the algorithm counts are left out, so the ends added close only what the
// text keeps open.
TEST(TextDirection, DeepEmbeddingsAreClosedAsFarAsTheyCount)
{
    const QString deep = QString(200, QChar(0x202B)) + QStringLiteral("\u05D0");
    const QString balanced = TextDirection::Balanced(deep);
    const qsizetype opened = balanced.count(QChar(0x202B));
    EXPECT_GT(opened, 0);
    EXPECT_LT(opened, 62);
    EXPECT_EQ(
        balanced, QString(opened, QChar(0x202B)) + QStringLiteral("\u05D0") + QString(opened, QChar(0x202C)));
}

// The program's words after a right-to-left paragraph keep their own order; after any other text
// they are left as they are, so that a left-to-right question draws as it always did.
TEST(TextDirection, TheProgramsWordsAfterARightToLeftTextKeepTheirOrder)
{
    const QString points = QStringLiteral(" (2 points)");
    const QString isolated = QStringLiteral(" \u2066(2 points)\u2069");
    const struct
    {
        const char* name;
        QString text;
        QString words;
        QString expected;
    } cases[] = {
        { "after Latin", QStringLiteral("What is it?"), points, points },
        { "after Hebrew", QStringLiteral("\u05DE\u05D4?"), points, isolated },
        { "after a number, then Hebrew", QStringLiteral("12 \u05DE\u05D4"), points, isolated },
        { "after a Hebrew paragraph, then a Latin one", QStringLiteral("\u05DE\u05D4\nWhat"), points,
            points },
        { "after a Latin paragraph, then a Hebrew one", QStringLiteral("What\r\n\u05DE\u05D4"), points,
            isolated },
        { "after an empty last paragraph", QStringLiteral("\u05DE\u05D4\n"), points, points },
        { "blanks alone", QStringLiteral("\u05DE\u05D4"), QStringLiteral("  "), QStringLiteral("  ") },
        { "no words", QStringLiteral("\u05DE\u05D4"), QString(), QString() },
        { "no blank before them", QStringLiteral("\u05DE\u05D4"), QStringLiteral("(2 points)"),
            QStringLiteral("\u2066(2 points)\u2069") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextDirection::ProgramWordsAfter(c.text, c.words), c.expected) << c.name;
}

} // namespace
