// The page is the student's from its first screen: the keyboard starts on the first answer, and
// nothing the student types or chooses is moved or lost while the rest of a long page is placed.
#include "TestWindowSupport.h"
#include "questionview/QuestionContainer.h"
#include "questionview/QuestionContainerElements.h"
#include "support/Named.h"
#include "ui/CPEditFieldBig.h"
#include "ui/CPPushButton.h"

#include <QScrollBar>
#include <QTest>

namespace {

namespace Elements = QuestionContainerElements;

class PlacingTest : public TestWindowTest
{
protected:
    void AddFillIns(int count)
    {
        for (int i = 1; i <= count; ++i)
            AddQuestion(questionRecord::kFillInTheBlank, QStringLiteral("Question %1").arg(i));
    }

    // Opens the quiz in an active window and runs the event loop until the page's first screen
    // stands (the loading window gone).
    winTest* OpenToFirstScreen()
    {
        auto* window = new winTest;
        window->ShowFor(quiz, student, false, nullptr);
        window->activateWindow();
        QApplication::setActiveWindow(window);
        EXPECT_TRUE(QTest::qWaitFor([] { return winTestProgress::Find() == nullptr; }, 60000));
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        return window;
    }
};

// A student clicks into question 2's field as soon as the page shows and types a letter at every
// turn of the event loop until well after the page is placed: every letter lands in the field,
// which keeps the keyboard throughout.
TEST_F(PlacingTest, LettersTypedWhileALongPageIsPlacedAllLand)
{
    AddFillIns(10000);
    winTest* window = OpenToFirstScreen();
    ASSERT_TRUE(window->TestLoadThread1()->IsRunning()) << "the page's end is not placed yet";
    CPEditFieldBig* field = window->QuestionPanel(1)->fldAnswer();
    QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, QPoint(5, field->height() / 2));
    ASSERT_EQ(QApplication::focusWidget(), field);

    QString typed;
    int afterPlaced = 0;
    for (int turn = 0; afterPlaced < 5; ++turn) {
        ASSERT_LT(turn, 100000);
        if (!window->TestLoadThread1()->IsRunning())
            ++afterPlaced;
        const QChar letter(u'a' + turn % 26);
        // Where a key goes: to the control that has the keyboard.
        QTest::keyClick(QApplication::focusWidget(), letter.toLatin1());
        typed += letter;
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_EQ(field->text(), typed);
}

// When the first screen stands, the keyboard goes to the first question's first answer, which a
// student (and a screen reader) starts from, without moving the page; a control that already has
// it keeps it; a first question without answers leaves it on the page.
TEST_F(PlacingTest, TheKeyboardStartsOnTheFirstAnswer)
{
    struct Case
    {
        const char* name;
        int32_t firstType;
        bool focusSecondField;
    };
    for (const Case& c : { Case { "choices", questionRecord::kMultipleChoice, false },
             Case { "one line", questionRecord::kFillInTheBlank, false },
             Case { "nothing to answer", 0, false },
             Case { "put elsewhere", questionRecord::kFillInTheBlank, true } }) {
        SCOPED_TRACE(c.name);
        MakeQuiz();
        auto first = AddQuestion(c.firstType, QStringLiteral("The first question"));
        first->SetChoice(1, QStringLiteral("Venus"));
        first->SetChoice(2, QStringLiteral("Mercury"));
        AddFillIns(300);
        auto* window = new winTest;
        window->ShowFor(quiz, student, false, nullptr);
        window->activateWindow();
        QApplication::setActiveWindow(window);
        if (c.focusSecondField) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return window->QuestionPanel(1) != nullptr; }, 60000));
            window->QuestionPanel(1)->fldAnswer()->setFocus();
        }
        ASSERT_TRUE(QTest::qWaitFor([] { return winTestProgress::Find() == nullptr; }, 60000));
        QuestionContainer* panel = window->QuestionPanel(0);
        ASSERT_NE(panel, nullptr);
        QWidget* expected = window;
        if (c.focusSecondField)
            expected = window->QuestionPanel(1)->fldAnswer();
        else if (c.firstType == questionRecord::kMultipleChoice)
            expected = Named<Elements::radChoice>(panel, "radChoice", 0);
        else if (c.firstType == questionRecord::kFillInTheBlank)
            expected = panel->fldAnswer();
        EXPECT_EQ(window->focusWidget(), expected);
        EXPECT_EQ(Named<QScrollBar>(window, "ScrollBar1")->value(), 0);
        CloseEverything();
    }
}

} // namespace
