// Scrolling the page: the scroll bar moves the page canvas and what stands on it, the wheel moves
// it by 20 pixels a notch, and the page keys move it from the window, the word bank and the
// answer fields alike, except the arrows in an essay area.
#include "TestWindowSupport.h"
#include "questionview/QuestionContainer.h"
#include "questionview/QuestionContainerElements.h"
#include "support/Named.h"
#include "support/QtPrinters.h"
#include "ui/CPListboxSmall.h"
#include "ui/CPPushButton.h"
#include "ui/Canvas.h"
#include "ui/TextArea.h"

#include <QComboBox>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

namespace {

class ScrollingTest : public TestWindowTest
{
protected:
    winTest* OpenWithRange(int32_t maximum, int32_t pageStep = 500)
    {
        auto* window = new winTest;
        window->ShowFor(quiz, student, false, nullptr);
        RunLoader(window);
        Named<QScrollBar>(window, "ScrollBar1")->setMaximum(maximum);
        Named<QScrollBar>(window, "ScrollBar1")->setPageStep(pageStep);
        return window;
    }
};

TEST_F(ScrollingTest, ValueChangeMovesThePageAndWhatStandsOnIt)
{
    for (int i = 0; i < 6; ++i)
        AddQuestion(questionRecord::kMultipleChoice, QStringLiteral("Question %1").arg(i + 1));
    auto* window = new winTest;
    window->ShowFor(quiz, student, false, nullptr);
    RunLoader(window);
    Named<QScrollBar>(window, "ScrollBar1")->setMaximum(5000);
    QuestionContainer* panel = window->QuestionPanel(3);
    const int32_t pageTop = window->WindowTop(panel);
    const int32_t doneTop = window->WindowTop(Named<CPPushButton>(window, "btnDone"));
    Named<QScrollBar>(window, "ScrollBar1")->setValue(120);
    EXPECT_EQ(window->LastScrollValue(), 120);
    EXPECT_EQ(window->WindowTop(panel), pageTop - 120);
    EXPECT_EQ(window->WindowTop(Named<CPPushButton>(window, "btnDone")), doneTop - 120);
    EXPECT_EQ(window->WindowTop(Named<QuizInfoBlock>(window, "QuizInfoBlock1")), -120);
    // The canvas itself stays: only what stands on it moves.
    EXPECT_EQ(window->WindowTop(Named<Canvas>(window, "Canvas1")), 0);
    Named<QScrollBar>(window, "ScrollBar1")->setValue(40);
    EXPECT_EQ(window->WindowTop(panel), pageTop - 40);
}

TEST_F(ScrollingTest, WheelMovesTwentyPixelsPerNotchWithinTheRange)
{
    winTest* window = OpenWithRange(5000);
    struct Case
    {
        int32_t from;
        int32_t notches;
        int32_t to;
    };
    for (const Case& c : QList<Case> { { 100, 3, 160 }, { 100, -10, 0 }, { 4900, 10, 5000 }, { 0, 0, 0 } }) {
        Named<QScrollBar>(window, "ScrollBar1")->setValue(c.from);
        window->Scroll(c.notches);
        EXPECT_EQ(Named<QScrollBar>(window, "ScrollBar1")->value(), c.to) << c.from << " " << c.notches;
    }
    // A wheel turned toward the student (negative angle) moves toward the end of the page, over
    // the page and over the scroll bar alike.
    for (QWidget* target : { static_cast<QWidget*>(Named<Canvas>(window, "Canvas1")),
             static_cast<QWidget*>(Named<QScrollBar>(window, "ScrollBar1")),
             static_cast<QWidget*>(Named<QuizInfoBlock>(window, "QuizInfoBlock1")) }) {
        SCOPED_TRACE(target->objectName().toStdString());
        Named<QScrollBar>(window, "ScrollBar1")->setValue(100);
        QWheelEvent wheel(QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -240),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // As the window system delivers it (spontaneous), so that it travels up from the control.
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        QApplication::instance()->notify(target, &wheel);
        EXPECT_EQ(Named<QScrollBar>(window, "ScrollBar1")->value(), 140);
    }
    // A touchpad's parts of a notch add up: four quarter notches move the page by one.
    Named<QScrollBar>(window, "ScrollBar1")->setValue(100);
    for (int i = 0; i < 4; ++i) {
        QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -30), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(window, &wheel);
        EXPECT_EQ(Named<QScrollBar>(window, "ScrollBar1")->value(), i < 3 ? 100 : 120);
    }
}

TEST_F(ScrollingTest, PageKeysMoveThePage)
{
    winTest* window = OpenWithRange(5000, 736);
    struct Case
    {
        const char* label;
        int code;
        bool inTextArea;
        int32_t from;
        int32_t to;
        bool used;
    };
    const QList<Case> cases {
        { "Home", 1, false, 300, 0, true },
        { "End", 4, false, 300, 5000, true },
        { "Page Up", 11, false, 300, 0, true },
        { "Page Up, far down", 11, false, 3000, 2264, true },
        { "Page Down", 12, false, 4900, 5000, true },
        { "Up", 30, false, 10, 0, true },
        { "Down", 31, false, 10, 30, true },
        { "Up in an essay", 30, true, 100, 100, false },
        { "Down in an essay", 31, true, 100, 100, false },
        { "Page Down in an essay", 12, true, 100, 836, true },
        { "Left", 28, false, 100, 100, false },
        { "Right", 29, false, 100, 100, false },
        { "Return", 13, false, 100, 100, false },
        { "a letter", 'a', false, 100, 100, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Named<QScrollBar>(window, "ScrollBar1")->setValue(c.from);
        EXPECT_EQ(window->HandleKey(QString(QChar(c.code)), c.inTextArea), c.used);
        EXPECT_EQ(Named<QScrollBar>(window, "ScrollBar1")->value(), c.to);
    }
    EXPECT_FALSE(window->HandleKey(QString(), false));
}

TEST_F(ScrollingTest, EndWithNothingToScrollStillTakesTheKey)
{
    winTest* window = OpenWithRange(0);
    EXPECT_TRUE(window->HandleKey(QString(QChar(4)), false));
    EXPECT_EQ(Named<QScrollBar>(window, "ScrollBar1")->value(), 0);
}

TEST_F(ScrollingTest, KeysReachThePageFromTheWindowAndTheScrollBar)
{
    winTest* window = OpenWithRange(5000);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    Named<QScrollBar>(window, "ScrollBar1")->setFocus();
    QTest::keyClick(Named<QScrollBar>(window, "ScrollBar1"), Qt::Key_Down);
    EXPECT_EQ(Named<QScrollBar>(window, "ScrollBar1")->value(), 20);
    QTest::keyClick(Named<QScrollBar>(window, "ScrollBar1"), Qt::Key_End);
    EXPECT_EQ(Named<QScrollBar>(window, "ScrollBar1")->value(), 5000);
    QTest::keyClick(window, Qt::Key_PageUp);
    EXPECT_EQ(Named<QScrollBar>(window, "ScrollBar1")->value(), 4500);
    QTest::keyClick(window, Qt::Key_Home);
    EXPECT_EQ(Named<QScrollBar>(window, "ScrollBar1")->value(), 0);
}

TEST_F(ScrollingTest, AnswerFieldsHandTheirPageKeysToTheWindow)
{
    AddQuestion(questionRecord::kFillInTheBlank, QStringLiteral("Fill in"));
    AddQuestion(questionRecord::kEssay, QStringLiteral("Write"));
    winTest* window = OpenWithRange(5000);
    Named<QScrollBar>(window, "ScrollBar1")->setValue(100);
    // A one-line answer field: Down scrolls and never reaches the field.
    EXPECT_TRUE(window->QuestionPanel(0)->fldAnswer_KeyDown(QString(QChar(31))));
    EXPECT_EQ(Named<QScrollBar>(window, "ScrollBar1")->value(), 120);
    // An essay area: the arrows move the caret, Page Down scrolls.
    EXPECT_FALSE(window->QuestionPanel(1)->fldEssay_KeyDown(QString(QChar(31))));
    EXPECT_EQ(Named<QScrollBar>(window, "ScrollBar1")->value(), 120);
    EXPECT_TRUE(window->QuestionPanel(1)->fldEssay_KeyDown(QString(QChar(12))));
    EXPECT_EQ(Named<QScrollBar>(window, "ScrollBar1")->value(), 620);
}

// A turn of the wheel over an answer control goes to the page unless the control has the focus
// and is open: scrolling past a matching question leaves its letters as they were, and the page
// scrolls on. A focused essay area scrolls its own text.
TEST_F(ScrollingTest, TheWheelOverAnAnswerControlScrollsThePageAndKeepsTheAnswer)
{
    auto matching = AddQuestion(questionRecord::kMatching, QStringLiteral("Match the capitals"));
    matching->matches
        = QStringList { QStringLiteral("France"), QStringLiteral("Italy"), QStringLiteral("Spain") };
    matching->matches2
        = QStringList { QStringLiteral("Paris"), QStringLiteral("Rome"), QStringLiteral("Madrid") };
    student->SetMTAnswerGiven(matching->index, 0, 1);
    auto essay = AddQuestion(questionRecord::kEssay, QStringLiteral("Explain"));
    QStringList lines;
    for (int i = 1; i <= 40; ++i)
        lines.append(QStringLiteral("Line %1 of a long answer").arg(i));
    student->SetTGAnswerGiven(essay->index, lines.join(QLatin1Char('\n')));
    winTest* window = OpenWithRange(5000);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QuestionContainer* matchPanel = window->QuestionPanel(0);
    QuestionContainer* essayPanel = window->QuestionPanel(1);
    QComboBox* popup = Named<QuestionContainerElements::popMatch>(matchPanel, "popMatch", 0);
    TextArea* area = Named<TextArea>(essayPanel, "fldEssay");
    const int letter = popup->currentIndex();
    ASSERT_GT(letter, 0);
    ASSERT_GT(area->verticalScrollBar()->maximum(), 0);

    // Two notches toward the student, as the window system delivers them to the widget under the
    // pointer.
    const auto turn = [](QWidget* target) {
        QWheelEvent wheel(QPointF(5, 5), target->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -240),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        QApplication::instance()->notify(target, &wheel);
    };
    struct Case
    {
        const char* label;
        QWidget* focus;
        QWidget* target;
        bool pageScrolls;
    };
    const QList<Case> cases {
        { "over a letter pop-up", nullptr, popup, true },
        { "over a letter pop-up that has the focus but is closed", popup, popup, true },
        { "over an essay area", nullptr, area->viewport(), true },
        { "over an essay area's scroll bar", nullptr, area->verticalScrollBar(), true },
        { "over an essay area that has the focus", area, area->viewport(), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.focus != nullptr)
            c.focus->setFocus();
        else
            Named<QScrollBar>(window, "ScrollBar1")->setFocus();
        Named<QScrollBar>(window, "ScrollBar1")->setValue(100);
        area->verticalScrollBar()->setValue(0);
        turn(c.target);
        EXPECT_EQ(Named<QScrollBar>(window, "ScrollBar1")->value(), c.pageScrolls ? 140 : 100);
        EXPECT_EQ(area->verticalScrollBar()->value() > 0, !c.pageScrolls);
        EXPECT_EQ(popup->currentIndex(), letter);
    }
    matchPanel->SaveAnswer(*student);
    EXPECT_EQ(student->MTAnswerGiven(matching->index, 0), 1);
}

} // namespace
