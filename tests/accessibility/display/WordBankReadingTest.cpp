// The word bank beside a test page as a blind student's screen reader meets it, over the desktop's
// accessibility bus (scripts/run-on-accessibility-bus.sh): each arrow in the list is heard on the
// word it comes to, and Return enters the chosen word into the answer field that last had the
// keyboard, where the keyboard goes back and is heard.
#include "accessibility/display/AccessibilityBus.h"
#include "accessibility/display/FocusListener.h"
#include "questionview/QuestionContainer.h"
#include "support/Named.h"
#include "testwindow/TestWindowSupport.h"
#include "ui/CPEditFieldBig.h"
#include "ui/CPListboxSmall.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using TestPeers::WaitFor;

class WordBankReadingTest : public TestWindowTest
{
protected:
    void SetUp() override
    {
        TestWindowTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(AccessibilityBus::RequireTheBridge());
    }

    FocusListener listener;
};

TEST_F(WordBankReadingTest, EachArrowIsHeardOnItsWordAndReturnEntersIt)
{
    ASSERT_TRUE(listener.Start());
    {
        QWidget poke;
        ASSERT_TRUE(listener.ListenUntilHeardIn(poke)) << "the listener heard nothing";
    }
    quiz->useWordBank = true;
    for (const char* answer : { "Paris", "Loire", "Rome" })
        AddQuestion(questionRecord::kFillInTheBlank, QStringLiteral("Fill in"))->TACorrectAnswer
            = QString::fromLatin1(answer);
    // The window opens as the active one by itself, as the program shows it.
    auto* window = new winTest;
    window->ShowFor(quiz, student, false, nullptr);
    RunLoader(window);
    ASSERT_TRUE(WaitFor([window] { return QApplication::activeWindow() == window; }));
    auto* list = Named<CPListboxSmall>(window, "lstWordBank");
    ASSERT_EQ(list->ListCount(), 3);
    CPEditFieldBig* field = window->QuestionPanel(1)->fldAnswer();
    field->setFocus();
    ASSERT_TRUE(WaitFor([list] { return list->isEnabled(); }));
    // The list takes the keyboard on its first word, not chosen yet: the first arrow chooses it.
    {
        const qsizetype mark = listener.Count();
        list->setFocus();
        ASSERT_TRUE(listener.Hears(mark, [](const FocusListener::Heard& h) {
            return h.IsFocus() && h.role == QLatin1String("list item");
        })) << listener.Transcript(mark).toStdString();
    }
    struct Step
    {
        Qt::Key key;
        const char* role;
        const char* name;
    };
    for (const Step& step :
        { Step { Qt::Key_Down, "list item", "Loire" }, Step { Qt::Key_Down, "list item", "Paris" },
            Step { Qt::Key_Down, "list item", "Rome" }, Step { Qt::Key_Up, "list item", "Paris" } }) {
        SCOPED_TRACE(step.name);
        const qsizetype mark = listener.Count();
        QTest::keyClick(QApplication::focusWidget(), step.key);
        const FocusListener::Heard heard = listener.WaitFor(mark, [](const FocusListener::Heard& h) {
            return h.IsFocus() && h.role == QLatin1String("list item");
        });
        EXPECT_EQ(heard.name, QLatin1String(step.name)) << listener.Transcript(mark).toStdString();
        EXPECT_EQ(QApplication::focusWidget(), list);
    }

    // Return: the word goes into the second question's field, which takes the keyboard back.
    const qsizetype mark = listener.Count();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    const FocusListener::Heard back = listener.WaitFor(
        mark, [](const FocusListener::Heard& h) { return h.IsFocus() && h.role == QLatin1String("text"); });
    EXPECT_FALSE(back.kind.isEmpty()) << listener.Transcript(mark).toStdString();
    EXPECT_EQ(back.name, QAccessible::queryAccessibleInterface(field)->text(QAccessible::Name));
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_EQ(field->text(), QStringLiteral("Paris"));
}

} // namespace
