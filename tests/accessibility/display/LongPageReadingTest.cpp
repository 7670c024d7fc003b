// A long test page as a blind student's screen reader meets it while the rest of the page is still
// being placed, over the desktop's accessibility bus (scripts/run-on-accessibility-bus.sh): Shift+Tab
// from the first question's answer is heard on the header (the quiz's name, author and
// instructions), then on Stop, then on Done, the end of Tab's round, as Tab from the last question
// is heard on them; not on the last question, skipping both. Such a move tells the bridge the focus
// and the scroll, not the panels the page makes and lets go meanwhile.
#include "accessibility/display/AccessibilityBus.h"
#include "accessibility/display/FocusListener.h"
#include "questionview/QuestionContainer.h"
#include "support/AccessibilityEvents.h"
#include "support/Named.h"
#include "testwindow/TestWindowSupport.h"
#include "ui/CPEditFieldBig.h"
#include "ui/CPPushButton.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using TestPeers::WaitFor;

class LongPageReadingTest : public TestWindowTest
{
protected:
    void SetUp() override
    {
        TestWindowTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(AccessibilityBus::RequireTheBridge());
    }

    // Shift+Tab as the window's own key, handled at once: with a listener on the bus Qt hands a
    // typed key to the bus's registry first and delivers it when the registry answers, by when the
    // page might have been placed.
    static void ShiftTab()
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
        QApplication::sendEvent(QApplication::focusWidget(), &press);
    }

    FocusListener listener;
};

TEST_F(LongPageReadingTest, ShiftTabFromTheFirstQuestionIsHeardOnStopAndDone)
{
    if (!CanHoldTheLoader())
        GTEST_SKIP() << kLoaderNotHeld;
    ASSERT_TRUE(listener.Start());
    {
        QWidget poke;
        ASSERT_TRUE(listener.ListenUntilHeardIn(poke)) << "the listener heard nothing";
    }
    for (int i = 1; i <= 10000; ++i)
        AddQuestion(questionRecord::kFillInTheBlank, QStringLiteral("Question %1").arg(i));
    auto* window = new winTest;
    window->ShowFor(quiz, student, false, nullptr);
    window->activateWindow();
    // The loader paced by the test: the page stays half placed for as long as the test needs.
    ASSERT_TRUE(StepLoaderUntil(
        window,
        [window] { return winTestProgress::Find() == nullptr && window->QuestionPanelCount() >= 1000; }, 20));
    ASSERT_FALSE(window->IsPlaced()) << "placing goes on";
    ASSERT_TRUE(WaitFor([window] { return QApplication::activeWindow() == window; }));
    QWidget* first = window->QuestionPanel(0)->fldAnswer();
    ASSERT_EQ(QApplication::focusWidget(), first);

    const auto nameOf
        = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); };
    const struct
    {
        QWidget* control;
        const char* role;
    } expectations[] = {
        { Named<QWidget>(window, "QuizInfoBlock1"), "label" },
        { Named<CPPushButton>(window, "btnStop"), "push button" },
        { Named<CPPushButton>(window, "btnDone"), "push button" },
    };
    for (const auto& expected : expectations) {
        const qsizetype mark = listener.Count();
        ShiftTab();
        const FocusListener::Heard heard = listener.WaitFor(mark, [&](const FocusListener::Heard& h) {
            return h.IsFocus() && h.role == QLatin1String(expected.role);
        });
        EXPECT_EQ(heard.name, nameOf(expected.control)) << listener.Transcript(mark).toStdString();
        EXPECT_EQ(QApplication::focusWidget(), expected.control);
    }
}

} // namespace

namespace {

// The keyboard moving between the first question, the header, Stop and Done on a long page tells a
// reader the focus and what changed for it (the page scrolled), not the questions' panels that the
// page makes and lets go as the view moves: their names, texts and showing, hundreds of events at
// each move, buried the focus's event for as long as twenty seconds. On a page placed, and on one
// still being placed.
TEST_F(LongPageReadingTest, MovingTheKeyboardToStopAndDoneTellsLittleMore)
{
    for (const bool placed : { true, false }) {
        SCOPED_TRACE(placed ? "placed" : "being placed");
        if (!placed && !CanHoldTheLoaderFor("being placed"))
            continue;
        const int questions = 2000;
        MakeQuiz();
        for (int i = 1; i <= questions; ++i)
            AddQuestion(questionRecord::kFillInTheBlank, QStringLiteral("Question %1").arg(i));
        auto* window = new winTest;
        window->ShowFor(quiz, student, false, nullptr);
        window->activateWindow();
        if (placed) {
            RunLoader(window);
            ASSERT_TRUE(window->IsPlaced());
        } else {
            ASSERT_TRUE(StepLoaderUntil(
                window,
                [window] {
                    return winTestProgress::Find() == nullptr && window->QuestionPanelCount() >= 500;
                },
                20));
            ASSERT_FALSE(window->IsPlaced()) << "placing goes on";
        }
        ASSERT_TRUE(WaitFor([window] { return QApplication::activeWindow() == window; }));
        QWidget* first = window->QuestionPanel(0)->fldAnswer();
        first->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), first);
        const auto* nearView = window->findChild<QTimer*>(QStringLiteral("timNearView"));
        ASSERT_NE(nearView, nullptr);
        // What the page does after a move is done once the panels near the view are made and
        // those far from it gone.
        const auto settle = [nearView] {
            EXPECT_TRUE(WaitFor([nearView] {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return !nearView->isActive();
            }));
        };
        settle();

        struct Move
        {
            bool back;
            QWidget* to;
        };
        QWidget* header = Named<QWidget>(window, "QuizInfoBlock1");
        const Move moves[] = {
            { true, header },
            { true, Named<CPPushButton>(window, "btnStop") },
            { true, Named<CPPushButton>(window, "btnDone") },
            { false, Named<CPPushButton>(window, "btnStop") },
            { false, header },
            { false, first },
        };
        for (const Move& move : moves) {
            SCOPED_TRACE(move.to->objectName().toStdString() + (move.back ? " by Shift+Tab" : " by Tab"));
            AccessibilityEvents::Recording recording;
            if (move.back) {
                ShiftTab();
            } else {
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                QApplication::sendEvent(QApplication::focusWidget(), &tab);
            }
            settle();
            ASSERT_EQ(QApplication::focusWidget(), move.to)
                << QApplication::focusWidget()->objectName().toStdString();
            const QList<AccessibilityEvents::Told>& told = recording.Events();
            EXPECT_LT(told.size(), 20) << recording.Transcript().toStdString();
            EXPECT_TRUE(std::any_of(told.begin(), told.end(), [&](const AccessibilityEvents::Told& event) {
                return event.type == QAccessible::Focus && event.object == move.to;
            })) << recording.Transcript().toStdString();
        }
        CloseEverything();
    }
    SkipPartsLeftOut();
}

} // namespace
