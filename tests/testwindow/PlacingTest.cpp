// The page is the student's from its first screen: the keyboard starts on the first answer, and
// nothing the student types or chooses is moved or lost while the rest of a long page is placed.
#include "TestWindowSupport.h"
#include "questions/resource.h"
#include "questionview/QuestionContainer.h"
#include "questionview/QuestionContainerElements.h"
#include "support/Named.h"
#include "ui/CPEditFieldBig.h"
#include "ui/CPPushButton.h"
#include "ui/Canvas.h"

#include <QImage>
#include <QMap>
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
    // stands (the loading window gone), the loader paced by the test and waiting there.
    winTest* OpenToFirstScreen()
    {
        auto* window = new winTest;
        window->ShowFor(quiz, student, false, nullptr);
        window->activateWindow();
        QApplication::setActiveWindow(window);
        EXPECT_TRUE(StepLoaderUntil(window, [] { return winTestProgress::Find() == nullptr; }));
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        return window;
    }
};

// A student clicks into question 2's field as soon as the page shows and types a letter at every
// turn of the event loop until well after the page is placed: every letter lands in the field,
// which keeps the keyboard throughout.
TEST_F(PlacingTest, LettersTypedWhileALongPageIsPlacedAllLand)
{
    if (!CanHoldTheLoader())
        GTEST_SKIP() << kLoaderNotHeld;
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
        // A few of the loader's steps at every turn: many turns while the page is placed and
        // measured, however fast the build.
        window->TestLoadThread1()->SetStepBudgetForTesting(40);
        const QChar letter(u'a' + turn % 26);
        // Where a key goes: to the control that has the keyboard.
        QTest::keyClick(QApplication::focusWidget(), letter.toLatin1());
        typed += letter;
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_EQ(field->text(), typed);
}

// Tab's round through a long page closes with Stop and Done at any moment: Shift+Tab from the
// first question's answer reaches the header (the quiz's name, author and instructions, read as
// one), then Stop, then Done, then the last question, each standing whole in view, and Tab goes
// back the same way to the first question; while the page is still placed (its buttons waiting
// beside it), and once it is placed too tall for its buttons to stand below it until the view
// comes near its end.
TEST_F(PlacingTest, ShiftTabFromTheFirstQuestionReachesStopAndDone)
{
    constexpr int32_t kQuestions = 10000;
    for (const bool placed : { false, true }) {
        SCOPED_TRACE(placed ? "placed" : "while placing");
        if (!placed && !CanHoldTheLoaderFor("while placing"))
            continue;
        MakeQuiz();
        AddFillIns(kQuestions);
        winTest* window = OpenToFirstScreen();
        if (placed) {
            ASSERT_TRUE(StepLoaderUntil(
                window, [window] { return window->IsPlaced(); }, 500));
        } else {
            ASSERT_TRUE(StepLoaderUntil(
                window, [window] { return window->QuestionPanelCount() >= 1000; }, 20));
            ASSERT_FALSE(window->IsPlaced()) << "placing goes on";
        }
        CPEditFieldBig* first = window->QuestionPanel(0)->fldAnswer();
        ASSERT_EQ(QApplication::focusWidget(), first);
        const Canvas* page = Named<Canvas>(window, "Canvas1");
        const auto wholeInView = [&](const QWidget* w) {
            return w->isVisible() && window->WindowTop(w) >= page->y()
                && window->WindowTop(w) + w->height() <= page->y() + page->height()
                && window->WindowLeft(w) >= 0 && window->WindowLeft(w) + w->width() <= window->width();
        };
        auto* header = Named<QWidget>(window, "QuizInfoBlock1");
        auto* stop = Named<CPPushButton>(window, "btnStop");
        auto* done = Named<CPPushButton>(window, "btnDone");
        const auto lastField = [&]() -> QWidget* {
            QuestionContainer* last = window->QuestionPanel(kQuestions - 1);
            return last != nullptr ? last->fldAnswer() : nullptr;
        };
        const auto name
            = [](const QWidget* w) { return w != nullptr ? w->objectName().toStdString() : "none"; };

        const std::function<QWidget*()> backward[]
            = { [&] { return header; }, [&] { return stop; }, [&] { return done; }, lastField };
        for (const auto& expected : backward) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            ASSERT_EQ(QApplication::focusWidget(), expected()) << name(QApplication::focusWidget());
            EXPECT_TRUE(wholeInView(expected())) << name(expected());
        }
        EXPECT_EQ(window->QuestionPanelCount(), kQuestions);
        const std::function<QWidget*()> forward[] = { [&] { return done; }, [&] { return stop; },
            [&] { return header; }, [&]() -> QWidget* { return window->QuestionPanel(0)->fldAnswer(); } };
        for (const auto& expected : forward) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), expected()) << name(QApplication::focusWidget());
            EXPECT_TRUE(wholeInView(expected())) << name(expected());
        }
        CloseEverything();
    }
    SkipPartsLeftOut();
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
            // Before the first screen stands.
            ASSERT_TRUE(StepLoaderUntil(window, [&] { return window->QuestionPanel(1) != nullptr; }));
            window->QuestionPanel(1)->fldAnswer()->setFocus();
        }
        ASSERT_TRUE(StepLoaderUntil(window, [] { return winTestProgress::Find() == nullptr; }));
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

// A long page is placed at once by estimated heights, then measured exactly. The student jumps
// into the estimated part as soon as it is placed: the panels coming into view take their own
// heights before anything is painted, and while every other question's estimate is corrected
// (above the view, which moves its offset with it, and below it), what stands under a point of
// the screen never moves. At the end every question stands at its exact place, the page's end
// below the last.
TEST_F(PlacingTest, CorrectedEstimatesNeverMoveWhatTheStudentSees)
{
    if (!CanHoldTheLoader())
        GTEST_SKIP() << kLoaderNotHeld;
    // Every third question has a link, whose panel is far lower than an attachment's estimate.
    // Enough questions that measuring them takes many turns of the loader.
    constexpr int32_t kQuestions = 1500;
    for (int i = 1; i <= kQuestions; ++i) {
        auto question = AddQuestion(questionRecord::kFillInTheBlank, QStringLiteral("Question %1").arg(i));
        if (i % 3 == 0) {
            auto link = std::make_shared<resource>();
            link->type = resource::kWebLink;
            link->name = QStringLiteral("Reading %1").arg(i);
            link->myWebLink = QStringLiteral("https://example.test/reading");
            question->resources.append(link);
        }
    }
    auto* window = new winTest;
    window->ShowFor(quiz, student, false, nullptr);
    ASSERT_TRUE(StepLoaderUntil(
        window, [window] { return window->IsPlaced(); }, 50));
    ASSERT_GT(window->PageColumn().EstimatedCount(), 0) << "estimates still to correct";
    QScrollBar* bar = Named<QScrollBar>(window, "ScrollBar1");
    const Canvas* page = Named<Canvas>(window, "Canvas1");

    // What the screen shows a third down the page's view: the question whose panel stands there,
    // and how far below the panel's top.
    const int32_t pointY = page->y() + page->height() / 3;
    const auto underThePoint = [&]() -> std::pair<int32_t, int32_t> {
        for (QuestionContainer* panel : window->MadeQuestionPanels()) {
            const int32_t top = window->WindowTop(panel);
            if (panel->isVisible() && top <= pointY && pointY < top + panel->height())
                return { panel->mQuestionNumber, pointY - top };
        }
        return { 0, 0 };
    };

    // Into the middle of the estimated part: the panels in view are made at their own heights.
    const int64_t correctedBefore = window->PageColumn().EstimateCorrections().count;
    bar->setValue(bar->maximum() / 2);
    EXPECT_GT(window->PageColumn().EstimateCorrections().count, correctedBefore) << "corrected in view";
    const std::pair<int32_t, int32_t> seen = underThePoint();
    QString made;
    for (QuestionContainer* panel : window->MadeQuestionPanels()) {
        made += QStringLiteral(" %1 at %2 (%3, %4)")
                    .arg(panel->mQuestionNumber)
                    .arg(window->WindowTop(panel))
                    .arg(panel->height())
                    .arg(panel->isVisible());
    }
    ASSERT_GT(seen.first, 0) << "at " << bar->value() << " of " << bar->maximum() << ":"
                             << made.toStdString();
    const int32_t jumpedTo = bar->value();
    const int32_t lastTop = window->LastTop();
    int32_t turnsOffsetMoved = 0;
    int32_t turnsEndMoved = 0;
    while (window->TestLoadThread1()->IsRunning()) {
        const int32_t value = bar->value();
        const int32_t end = window->LastTop() - value;
        // A step of the loader's at a time: the screen is looked at after each.
        window->TestLoadThread1()->SetStepBudgetForTesting(1);
        QCoreApplication::processEvents();
        ASSERT_EQ(underThePoint(), seen);
        turnsOffsetMoved += bar->value() != value ? 1 : 0;
        turnsEndMoved += window->LastTop() - bar->value() != end ? 1 : 0;
    }
    // The corrections above the view moved its offset, those below it the page's end.
    EXPECT_GT(turnsOffsetMoved, 0);
    EXPECT_NE(bar->value(), jumpedTo);
    EXPECT_GT(turnsEndMoved, 0);
    EXPECT_NE(window->LastTop(), lastTop);

    EXPECT_EQ(window->PageColumn().EstimatedCount(), 0);
    for (QuestionContainer* panel : window->MadeQuestionPanels()) {
        const int32_t index = panel->mQuestionNumber - 1;
        EXPECT_EQ(window->WindowTop(panel), window->QuestionPanelTop(index) - bar->value()) << index;
        EXPECT_EQ(panel->height(), window->QuestionPanelHeight(index)) << index;
    }
    for (int32_t i = 1; i < window->QuestionPanelCount(); ++i)
        ASSERT_EQ(window->QuestionPanelTop(i),
            window->QuestionPanelTop(i - 1) + window->QuestionPanelHeight(i - 1));
    const auto* done = Named<CPPushButton>(window, "btnDone");
    const int64_t bottom
        = window->QuestionPanelTop(kQuestions - 1) + window->QuestionPanelHeight(kQuestions - 1);
    EXPECT_EQ(window->LastTop(), bottom + 10 + done->height() + 20);
    EXPECT_EQ(bar->maximum(), window->LastTop() - bar->height());
    // At the page's end (a page this tall parks the buttons beyond coordinates until then) Done
    // stands below the last question.
    bar->setValue(bar->maximum());
    EXPECT_EQ(window->WindowTop(done), bottom + 10 - bar->value());
}

// Ctrl+End, End and the scroll bar's end take the student to the page's true end at any moment:
// the questions of the last screen are measured before the view goes there, so the last question
// (a picture taller than its estimate) and Done stand whole in view at once, however much the
// loader has still to place or measure. Then, while it places and measures the rest (the
// questions just above the view far lower than their estimates), nothing in view moves without a
// key: what changes above the view moves its offset with it.
TEST_F(PlacingTest, ThePageEndStandsWholeAtOnceAndStaysWhileTheRestIsMeasured)
{
    enum class Road
    {
        CtrlEnd,
        End,
        ScrollBarDragged,
    };
    struct Case
    {
        const char* name;
        Road road;
        // Every question placed (measuring goes on), or the page still being placed.
        bool placed;
    };
    if (!CanHoldTheLoader())
        GTEST_SKIP() << kLoaderNotHeld;
    constexpr int32_t kQuestions = 20000;
    for (const Case& c : { Case { "Ctrl+End while measuring", Road::CtrlEnd, true },
             Case { "the scroll bar dragged to its end while measuring", Road::ScrollBarDragged, true },
             Case { "End while placing", Road::End, false },
             Case { "the scroll bar dragged to its end while placing", Road::ScrollBarDragged, false } }) {
        SCOPED_TRACE(c.name);
        MakeQuiz();
        for (int32_t i = 1; i <= kQuestions; ++i) {
            auto question
                = AddQuestion(questionRecord::kFillInTheBlank, QStringLiteral("Question %1").arg(i));
            // Near the end every third question has a link, whose panel is far lower than an
            // attachment's estimate; the last one a picture, far taller.
            if (i > kQuestions - 300 && i % 3 == 0) {
                auto link = std::make_shared<resource>();
                link->type = resource::kWebLink;
                link->name = QStringLiteral("Reading %1").arg(i);
                link->myWebLink = QStringLiteral("https://example.test/reading");
                question->resources.append(link);
            }
            if (i == kQuestions) {
                auto picture = std::make_shared<resource>();
                picture->type = resource::kPicture;
                QImage image(300, 420, QImage::Format_RGB32);
                image.fill(QColor(0x30, 0x80, 0xC0));
                picture->SetPicture(image, false);
                picture->name = QStringLiteral("Diagram");
                question->resources.append(picture);
            }
        }
        winTest* window = OpenToFirstScreen();
        if (c.placed) {
            ASSERT_TRUE(StepLoaderUntil(
                window, [window] { return window->IsPlaced(); }, 500));
            ASSERT_GT(window->PageColumn().EstimatedCount(), 0) << "measuring goes on";
        } else {
            ASSERT_TRUE(StepLoaderUntil(
                window, [window] { return window->QuestionPanelCount() >= 2000; }, 100));
            ASSERT_FALSE(window->IsPlaced()) << "placing goes on";
        }
        QScrollBar* bar = Named<QScrollBar>(window, "ScrollBar1");
        const Canvas* page = Named<Canvas>(window, "Canvas1");
        const auto* done = Named<CPPushButton>(window, "btnDone");
        switch (c.road) {
        case Road::CtrlEnd:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
            break;
        case Road::End:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
            break;
        case Road::ScrollBarDragged:
            bar->setSliderDown(true);
            bar->setSliderPosition(bar->maximum());
            bar->setSliderDown(false);
            break;
        }

        // At once, before the loader's next step: every question placed, the last one's panel at
        // its own height and Done below it, both whole in view at the page's end.
        const int32_t viewTop = page->y();
        const int32_t viewBottom = page->y() + page->height();
        const auto wholeInView = [&](const QWidget* w) {
            return w->isVisible() && window->WindowTop(w) >= viewTop
                && window->WindowTop(w) + w->height() <= viewBottom;
        };
        ASSERT_TRUE(window->IsPlaced());
        ASSERT_EQ(window->QuestionPanelCount(), kQuestions);
        EXPECT_EQ(bar->value(), bar->maximum());
        QuestionContainer* last = window->QuestionPanel(kQuestions - 1);
        ASSERT_NE(last, nullptr);
        EXPECT_TRUE(window->PageColumn().IsExact(kQuestions - 1));
        EXPECT_EQ(last->height(), window->QuestionPanelHeight(kQuestions - 1));
        EXPECT_GT(last->height(), QuestionContainer::kEstimatedMediaHeight + 220);
        ASSERT_TRUE(wholeInView(last)) << window->WindowTop(last) << " + " << last->height() << " in "
                                       << viewTop << " to " << viewBottom;
        ASSERT_TRUE(wholeInView(done))
            << window->WindowTop(done) << " in " << viewTop << " to " << viewBottom;
        EXPECT_EQ(window->WindowTop(done), window->WindowTop(last) + last->height() + 10);

        // What stands in view, and where.
        QMap<int32_t, int32_t> inView;
        for (QuestionContainer* panel : window->MadeQuestionPanels()) {
            const int32_t top = window->WindowTop(panel);
            if (panel->isVisible() && top < viewBottom && top + panel->height() > viewTop)
                inView.insert(panel->mQuestionNumber - 1, top);
        }
        ASSERT_TRUE(inView.contains(kQuestions - 2));
        // Each at its panel's own height, which no measure changes later: also those whose
        // estimate was right.
        for (auto i = inView.cbegin(); i != inView.cend(); ++i)
            EXPECT_TRUE(window->PageColumn().IsExact(i.key())) << "question " << i.key() + 1;
        const int32_t doneTop = window->WindowTop(done);
        const int64_t correctedBefore = window->PageColumn().EstimateCorrections().count;
        int32_t offsetMoves = 0;
        // The rest placed and measured, a step of the loader at a time, without a key.
        for (int32_t turn = 0; window->TestLoadThread1()->IsRunning(); ++turn) {
            const int32_t value = bar->value();
            window->TestLoadThread1()->SetStepBudgetForTesting(1);
            QCoreApplication::processEvents();
            offsetMoves += bar->value() != value ? 1 : 0;
            for (auto i = inView.cbegin(); i != inView.cend(); ++i) {
                const QuestionContainer* panel = window->QuestionPanel(i.key());
                ASSERT_NE(panel, nullptr) << "question " << i.key() + 1 << " at turn " << turn;
                ASSERT_EQ(window->WindowTop(panel), i.value())
                    << "question " << i.key() + 1 << " at turn " << turn;
            }
            ASSERT_EQ(window->WindowTop(done), doneTop) << "at turn " << turn;
            ASSERT_EQ(bar->value(), bar->maximum()) << "at turn " << turn;
        }
        EXPECT_EQ(window->PageColumn().EstimatedCount(), 0);
        EXPECT_GT(window->PageColumn().EstimateCorrections().count, correctedBefore);
        EXPECT_GT(offsetMoves, 0) << "the corrections above the view moved its offset";
        CloseEverything();
    }
}

} // namespace
