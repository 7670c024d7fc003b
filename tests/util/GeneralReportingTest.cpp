/*
 * Shows how messages and questions travel from General to the reporter currently installed, and
 * what happens when there is none. A scripted reporter records the calls it receives and answers
 * questions from a prepared list, so the test makes its calls first and inspects the record
 * afterwards. The last test needs a process with no reporter left installed.
 */
#include "support/ScriptedReporter.h"
#include "util/General.h"
#include "util/LangConstants.h"

#include <QObject>
#include <gtest/gtest.h>

namespace {

TEST(GeneralReporting, PlainMessageText)
{
    // The blank line only separates two non-empty parts, so a missing title or explanation leaves
    // no stray line breaks.
    const struct
    {
        const char *message, *explanation, *text;
    } cases[] = {
        { "Title", "Details", "Title\n\nDetails" },
        { "Title", "", "Title" },
        { "", "Details", "Details" },
        { "", "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(General::PlainMessageText(QString::fromUtf8(c.message), QString::fromUtf8(c.explanation)),
            QString::fromUtf8(c.text))
            << c.message << "|" << c.explanation;
}

TEST(GeneralReporting, ReachesTheInstalledReporter)
{
    ScriptedReporter reporter;
    // Two answers for three questions: the first gets true, the second false, and the third finds
    // the list empty and gets false.
    reporter.answers = { true, false };
    QObject window;

    General::MessageBox(LangConstants::kDialogs_OpenError(), LangConstants::kDialogs_OpenErrorExplain());
    General::MessageBox(QStringLiteral("Time is up"), QString(), true, &window);
    EXPECT_TRUE(General::AskQuestion(QStringLiteral("Stop?"), QStringLiteral("You can resume later."),
        QStringLiteral("&Stop"), LangConstants::kGeneral_Cancel(), true, &window));
    EXPECT_FALSE(General::AskQuestion(QStringLiteral("Stop?"), QString(), QStringLiteral("&Stop"),
        LangConstants::kGeneral_Cancel(), true, &window));
    EXPECT_FALSE(General::AskQuestion(QStringLiteral("Again?"), QString(), QStringLiteral("Yes"),
        QStringLiteral("No"))); // script used up

    // Two messages and three questions make five calls; the assertion stops the test before a
    // shorter list is indexed.
    ASSERT_EQ(reporter.calls.size(), 5);
    EXPECT_FALSE(reporter.calls[0].question);
    EXPECT_EQ(reporter.calls[0].message, QStringLiteral("An unexpected error occurred."));
    EXPECT_EQ(reporter.calls[0].window, nullptr);
    EXPECT_EQ(reporter.calls[1].window, &window);
    EXPECT_TRUE(reporter.calls[2].question);
    EXPECT_EQ(reporter.calls[2].explanation, QStringLiteral("You can resume later."));
    EXPECT_EQ(reporter.calls[2].actionCaption, QStringLiteral("&Stop"));
    EXPECT_EQ(reporter.calls[2].cancelCaption, QStringLiteral("Cancel"));
    EXPECT_EQ(reporter.calls[2].window, &window);
}

TEST(GeneralReporting, WithoutAReporterNothingIsAgreedTo)
{
    ASSERT_EQ(General::CurrentReporter(), nullptr);
    General::MessageBox(QStringLiteral("Logged"), QStringLiteral("only"));
    EXPECT_FALSE(General::AskQuestion(
        QStringLiteral("Delete?"), QString(), QStringLiteral("Delete"), QStringLiteral("Cancel")));
}

} // namespace
