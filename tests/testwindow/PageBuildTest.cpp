// Opening a quiz: the header, the order of the questions, the attachments' and questions' panels
// stacked under it by the loader between turns of the event loop, the buttons and the scroll
// range, the loading window around it all and the countdown after it; panels and buttons parked
// beyond the page's limits; the loader stopped by a closing window or ended by an error.
#include "TestWindowSupport.h"
#include "platform/gui/SteppedFirstPaint.h"
#include "questions/resource.h"
#include "questionview/PictureZoomWindow.h"
#include "questionview/QuestionContainer.h"
#include "questionview/ResourceContainer.h"
#include "support/Named.h"
#include "support/QtPrinters.h"
#include "support/ScriptedReporter.h"
#include "ui/CPListboxSmall.h"
#include "ui/CPPushButton.h"
#include "ui/CPStaticText.h"
#include "ui/Canvas.h"
#include "ui/StaticText.h"

#include <QEvent>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

namespace {

// The question panels that are painted (the panel itself or any control on it), by their numbers:
// the panels themselves come and go.
class PanelPaints : public QObject
{
public:
    PanelPaints() { qApp->installEventFilter(this); }
    ~PanelPaints() override { qApp->removeEventFilter(this); }
    QSet<int32_t> painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        for (const QObject* o = watched; o != nullptr; o = o->parent()) {
            if (const auto* panel = qobject_cast<const QuestionContainer*>(o)) {
                painted.insert(panel->mQuestionNumber);
                break;
            }
        }
        return false;
    }
};

class PageBuildTest : public TestWindowTest
{
protected:
    winTest* Open(bool run = true)
    {
        auto* window = new winTest;
        window->ShowFor(quiz, student, false, nullptr);
        if (run)
            RunLoader(window);
        return window;
    }
    void AddQuestions(int count)
    {
        for (int i = 1; i <= count; ++i)
            AddQuestion(questionRecord::kFillInTheBlank, QStringLiteral("Question %1").arg(i));
    }
    // An essay question whose text is `lines` lines long: a tall panel.
    void AddTallQuestion(int lines)
    {
        QStringList text;
        for (int i = 0; i < lines; ++i)
            text << QStringLiteral("Line %1 of a very long question.").arg(i + 1);
        AddQuestion(questionRecord::kEssay, text.join(QLatin1Char('\n')));
    }
    static int32_t Bottom(const winTest& window, const QWidget* panel)
    {
        return window.WindowTop(panel) + panel->height();
    }
};

TEST_F(PageBuildTest, PanelsStackUnderTheHeaderAndTheButtonsCloseThePage)
{
    auto link = std::make_shared<resource>();
    link->type = resource::kWebLink;
    link->myWebLink = QStringLiteral("https://example.test/cells");
    link->name = QStringLiteral("Cells");
    quiz->Resources.append(link);
    AddQuestions(3);
    winTest* window = Open();

    const int32_t headerHeight = Named<QuizInfoBlock>(window, "QuizInfoBlock1")->height();
    ASSERT_EQ(NamedCount<QWidget>(window, "ResourceContainer"), 1);
    QWidget* attachment = Named<ResourceContainer>(window, "ResourceContainer", 0);
    ASSERT_NE(attachment, nullptr);
    EXPECT_EQ(attachment->parentWidget(), Named<Canvas>(window, "Canvas1"));
    EXPECT_EQ(window->WindowTop(attachment), headerHeight + 10);
    EXPECT_EQ(attachment->width(), 640);

    ASSERT_EQ(window->QuestionPanelCount(), 3);
    int32_t top = Bottom(*window, attachment);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        QuestionContainer* panel = window->QuestionPanel(i);
        EXPECT_EQ(panel->parentWidget(), Named<Canvas>(window, "Canvas1"));
        EXPECT_EQ(window->WindowLeft(panel), 0);
        EXPECT_EQ(window->WindowTop(panel), top);
        EXPECT_EQ(panel->width(), 640);
        EXPECT_EQ(panel->DestinationTop, -1);
        EXPECT_EQ(panel->mQuestionNumber, i + 1);
        EXPECT_FALSE(panel->isHidden());
        top += panel->height();
    }
    EXPECT_EQ(window->WindowTop(Named<CPPushButton>(window, "btnDone")), top + 10);
    EXPECT_EQ(window->WindowLeft(Named<CPPushButton>(window, "btnDone")), 20);
    EXPECT_EQ(window->WindowTop(Named<CPPushButton>(window, "btnStop")), top + 10);
    EXPECT_FALSE(Named<CPPushButton>(window, "btnDone")->isHidden());
    EXPECT_FALSE(Named<CPPushButton>(window, "btnStop")->isHidden());
    EXPECT_EQ(window->LastTop(), top + 10 + 20 + 20);
    EXPECT_EQ(Named<QScrollBar>(window, "ScrollBar1")->maximum(), std::max(0, window->LastTop() - 713));
}

TEST_F(PageBuildTest, QuestionsInQuizOrderOrShuffledWithTheQuizListKept)
{
    AddQuestions(12);
    const QList<std::shared_ptr<questionRecord>> quizOrder = quiz->Questions;
    winTest* inOrder = Open();
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(inOrder->Questions().at(i), quiz->Questions.at(i + 1));
    inOrder->CloseMyself();

    quiz->giveRandomOrder = true;
    winTest* shuffled = Open();
    ASSERT_EQ(shuffled->Questions().size(), 12);
    EXPECT_EQ(quiz->Questions, quizOrder);
    QList<std::shared_ptr<questionRecord>> sorted = shuffled->Questions();
    bool moved = false;
    for (int i = 0; i < 12; ++i) {
        moved = moved || sorted.at(i) != quiz->Questions.at(i + 1);
        // Numbered by page position, holding the question shown there.
        EXPECT_EQ(shuffled->QuestionPanel(i)->mQuestionNumber, i + 1);
        EXPECT_EQ(shuffled->QuestionPanel(i)->mQuestion, shuffled->Questions().at(i));
    }
    EXPECT_TRUE(moved);
    std::sort(sorted.begin(), sorted.end());
    QList<std::shared_ptr<questionRecord>> all = quiz->Questions.mid(1);
    std::sort(all.begin(), all.end());
    EXPECT_EQ(sorted, all);
}

TEST_F(PageBuildTest, QuizThatMustBeFinishedShowsOnlyDone)
{
    quiz->requireToFinish = true;
    AddQuestions(1);
    winTest* window = Open();
    EXPECT_FALSE(Named<CPPushButton>(window, "btnDone")->isHidden());
    EXPECT_TRUE(Named<CPPushButton>(window, "btnStop")->isHidden());
    EXPECT_EQ(window->WindowTop(Named<CPPushButton>(window, "btnStop")), 460);
}

TEST_F(PageBuildTest, EmptyQuizStillShowsAndClosesTheLoadingWindow)
{
    quiz->timeLimit = 2;
    winTest* window = Open(false);
    EXPECT_NE(winTestProgress::Find(), nullptr);
    EXPECT_FALSE(Named<QuizInfoBlock>(window, "QuizInfoBlock1")->IsCounting());
    EXPECT_TRUE(Named<CPPushButton>(window, "btnDone")->isHidden());
    RunLoader(window);
    EXPECT_EQ(winTestProgress::Find(), nullptr);
    EXPECT_TRUE(Named<QuizInfoBlock>(window, "QuizInfoBlock1")->IsCounting());
    const int32_t header = Named<QuizInfoBlock>(window, "QuizInfoBlock1")->height();
    EXPECT_EQ(window->WindowTop(Named<CPPushButton>(window, "btnDone")), header + 10 + 10);
    // A page shorter than the scroll bar: nothing to scroll.
    EXPECT_EQ(Named<QScrollBar>(window, "ScrollBar1")->maximum(), 0);
}

// The countdown starts when the student can first read and answer, as the loading window closes
// over the page's first screen, and runs while the rest of the page is placed: a timed student
// gets no time for free, however long the quiz.
TEST_F(PageBuildTest, CountdownRunsFromTheFirstScreen)
{
    for (const int32_t questions : { 6, 5000 }) {
        SCOPED_TRACE(questions);
        if (questions > 6 && !CanHoldTheLoaderFor("the long page"))
            continue;
        MakeQuiz();
        quiz->timeLimit = 5;
        quiz->period = 0;
        AddQuestions(questions);
        ManualClock clock;
        winTest* window = Open(false);
        auto* header = Named<QuizInfoBlock>(window, "QuizInfoBlock1");
        header->SetClock(clock.Clock());
        const auto* timeLine = Named<StaticText>(header, "lblTimeRemaining");
        bool countedWhilePlacing = false;
        // Between the loader's steps, a few at a time: counting exactly once the loading window
        // has gone.
        while (window->TestLoadThread1()->IsRunning()) {
            window->TestLoadThread1()->SetStepBudgetForTesting(20);
            const bool loadingStands = winTestProgress::Find() != nullptr;
            ASSERT_EQ(header->IsCounting(), !loadingStands);
            if (!loadingStands && !countedWhilePlacing) {
                countedWhilePlacing = true;
                clock.AdvanceSeconds(2);
                EXPECT_EQ(header->TimeLimitLeft(), 3);
            }
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(winTestProgress::Find(), nullptr);
        EXPECT_TRUE(header->IsCounting());
        EXPECT_EQ(countedWhilePlacing, questions > 6) << "a page shorter than the window is placed at once";
        if (!countedWhilePlacing) {
            EXPECT_EQ(timeLine->text(), QStringLiteral("Time Remaining: 0 minutes, 5 seconds"));
        }
        CloseEverything();
    }
    SkipPartsLeftOut();
}

// The loading window stands until the page's first screen of questions does, not until the whole
// page is placed: from then on the student reads, answers and scrolls (as far as the page is
// placed) while the loader places the rest. The countdown, Done and Stop start with the first
// screen too; the buttons come onto the page below its last question once that is placed.
TEST_F(PageBuildTest, TheLoadingWindowGoesOnceTheFirstScreenStandsAndThePageIsUsableMeanwhile)
{
    if (!CanHoldTheLoader())
        GTEST_SKIP() << kLoaderNotHeld;
    quiz->timeLimit = 5;
    quiz->period = 0;
    // Enough questions that placing them takes many turns of the event loop.
    AddQuestions(5000);
    // The countdown's clock stands still: placing takes longer than the five seconds on a busy
    // machine, and the quiz would end by its time limit.
    ManualClock clock;
    winTest* window = Open(false);
    Named<QuizInfoBlock>(window, "QuizInfoBlock1")->SetClock(clock.Clock());
    ASSERT_NE(winTestProgress::Find(), nullptr);
    ASSERT_TRUE(StepLoaderUntil(window, [] { return winTestProgress::Find() == nullptr; }));
    ASSERT_TRUE(window->TestLoadThread1()->IsRunning()) << "the rest of the page is still being placed";
    EXPECT_TRUE(!window->IsPlaced() || window->PageColumn().EstimatedCount() > 0)
        << "the page is not whole yet";
    // The student reads and answers from now on: the time counts and Done and Stop work, beside
    // the page (out of sight) while its end is not placed.
    EXPECT_TRUE(Named<QuizInfoBlock>(window, "QuizInfoBlock1")->IsCounting());
    for (const char* name : { "btnDone", "btnStop" }) {
        const auto* button = Named<CPPushButton>(window, name);
        EXPECT_FALSE(button->isHidden()) << name;
        EXPECT_GE(window->WindowLeft(button),
            Named<Canvas>(window, "Canvas1")->x() + Named<Canvas>(window, "Canvas1")->width())
            << name;
    }
    // The first screen stands, and a question on it takes an answer.
    QuestionContainer* first = window->QuestionPanel(0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    first->fldAnswer()->setText(QStringLiteral("early"));
    // Page Down moves the page over what is placed.
    QScrollBar* bar = Named<QScrollBar>(window, "ScrollBar1");
    ASSERT_TRUE(StepLoaderUntil(
        window, [bar] { return bar->maximum() >= bar->pageStep(); }, 10));
    EXPECT_TRUE(window->HandleKey(QString(QChar(12)), false));
    EXPECT_EQ(bar->value(), bar->pageStep());
    EXPECT_LE(bar->maximum(), window->LastTop() - bar->height());

    RunLoader(window);
    EXPECT_EQ(window->QuestionPanelCount(), 5000);
    EXPECT_TRUE(Named<QuizInfoBlock>(window, "QuizInfoBlock1")->IsCounting());
    EXPECT_FALSE(Named<CPPushButton>(window, "btnDone")->isHidden());
    EXPECT_EQ(bar->maximum(), window->LastTop() - bar->height());
    // At the page's end (a page this tall parks them beyond coordinates until then) the buttons
    // stand on the page.
    bar->setValue(bar->maximum());
    EXPECT_EQ(window->WindowLeft(Named<CPPushButton>(window, "btnDone")), window->PageLeft() + 20);
    EXPECT_EQ(window->ShowQuestion(0)->fldAnswer()->text(), QStringLiteral("early"));
    // Before the clock goes.
    CloseEverything();
}

// The page's cost follows the screen, not the quiz: at every step of the loader, and wherever the
// page stands, the window holds the panels of a few screens of questions at most, however many
// the quiz has (a hostile teacher's block of empty questions among them).
TEST_F(PageBuildTest, ALongQuizHoldsOnlyAFewScreensOfPanels)
{
    for (int i = 0; i < 700; ++i) {
        auto question = quiz->AddQuestion();
        question->questionType = i % 2 == 0 ? questionRecord::kMultipleChoice : 0;
    }
    AddQuestions(100);
    winTest* window = Open(false);
    const auto panelsHeld = [window] { return window->findChildren<QuestionContainer*>().size(); };
    // Five screens of the smallest panels, and the one the loader is making.
    const Canvas* page = Named<Canvas>(window, "Canvas1");
    qsizetype most = 0;
    while (window->TestLoadThread1()->IsRunning()) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        most = std::max(most, panelsHeld());
    }
    ASSERT_EQ(window->QuestionPanelCount(), 800);
    int32_t smallest = window->QuestionPanelHeight(0);
    for (int32_t i = 0; i < window->QuestionPanelCount(); ++i)
        smallest = std::min(smallest, window->QuestionPanelHeight(i));
    ASSERT_GT(smallest, 0);
    const qsizetype bound = 5 * page->height() / smallest + 3;
    EXPECT_LE(most, bound);
    EXPECT_LT(bound, 200);
    // Scrolled page by page to the end and back to the top.
    QScrollBar* bar = Named<QScrollBar>(window, "ScrollBar1");
    for (int32_t value = 0; value < bar->maximum(); value += bar->pageStep() * 7) {
        bar->setValue(value);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_LE(panelsHeld(), bound) << value;
    }
    bar->setValue(bar->maximum());
    bar->setValue(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_LE(panelsHeld(), bound);
    EXPECT_NE(window->QuestionPanel(0), nullptr);
}

TEST_F(PageBuildTest, FirstPanelsShowWhileTheRestIsStillBuilt)
{
    if (!CanHoldTheLoader())
        GTEST_SKIP() << kLoaderNotHeld;
    // Far more than the few steps it takes to build three panels.
    AddQuestions(3000);
    winTest* window = Open(false);
    EXPECT_TRUE((window->QuestionPanelCount() == 0));
    ASSERT_TRUE(StepLoaderUntil(window, [window] { return window->QuestionPanelCount() >= 3; }));
    EXPECT_TRUE(window->TestLoadThread1()->IsRunning());
    EXPECT_FALSE(window->QuestionPanel(0)->isHidden());
    // The window repaints meanwhile: its event loop is not held.
    RunLoader(window);
    EXPECT_EQ(window->QuestionPanelCount(), 3000);
}

// Only the panels in and near the view are made (two screens above and below), only those in the
// view are painted; the others are known by their places alone.
TEST_F(PageBuildTest, OnlyThePanelsNearTheViewAreMadeAndThoseInItPainted)
{
    AddQuestions(80);
    PanelPaints paints;
    winTest* window = Open();
    // The keyboard on the page: the first question's field, which has it when the page opens,
    // would keep its panel made wherever the page goes, and so would its being the word bank's
    // field, which it became as the window took the keyboard.
    window->setFocus();
    window->SetLastSelectedField(nullptr);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !SteppedFirstPaint::IsPending(window) && paints.painted.contains(1); }));
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    const Canvas* page = Named<Canvas>(window, "Canvas1");
    QScrollBar* bar = Named<QScrollBar>(window, "ScrollBar1");
    // Page positions of the view and of the room around it.
    const auto viewTop = [&] { return static_cast<int64_t>(bar->value()) + page->y(); };
    const auto inView = [&](int32_t index) {
        const int64_t top = window->QuestionPanelTop(index);
        return top < viewTop() + page->height() && top + window->QuestionPanelHeight(index) > viewTop();
    };
    const auto nearView = [&](int32_t index) {
        const int64_t top = window->QuestionPanelTop(index);
        return top < viewTop() + 3 * page->height()
            && top + window->QuestionPanelHeight(index) > viewTop() - 2 * page->height();
    };
    // The panels around the view are made in the turns of the event loop after the view's own.
    const auto madeNearTheView = [&] {
        for (int32_t i = 0; i < window->QuestionPanelCount(); ++i) {
            if ((window->QuestionPanel(i) != nullptr) != nearView(i))
                return false;
        }
        return true;
    };
    const auto expectMadeNearTheView = [&] {
        EXPECT_TRUE(QTest::qWaitFor(madeNearTheView));
        for (int32_t i = 0; i < window->QuestionPanelCount(); ++i) {
            SCOPED_TRACE(i);
            QuestionContainer* panel = window->QuestionPanel(i);
            EXPECT_EQ(panel != nullptr, nearView(i));
            if (panel == nullptr)
                continue;
            EXPECT_EQ(panel->mQuestionNumber, i + 1);
            EXPECT_EQ(window->WindowTop(panel), window->QuestionPanelTop(i) - bar->value());
            EXPECT_EQ(panel->height(), window->QuestionPanelHeight(i));
        }
    };
    ASSERT_EQ(window->QuestionPanelCount(), 80);
    ASSERT_EQ(window->QuestionPanel(79), nullptr);
    expectMadeNearTheView();
    for (int32_t number : std::as_const(paints.painted))
        EXPECT_TRUE(inView(number - 1)) << number;

    // Scrolled to the middle of the page, the window makes and paints the panels it shows there
    // and lets the first ones go.
    paints.painted.clear();
    bar->setValue(bar->maximum() / 2);
    window->repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(window->QuestionPanel(0), nullptr);
    expectMadeNearTheView();
    int32_t middle = 0;
    while (!inView(middle))
        ++middle;
    EXPECT_TRUE(paints.painted.contains(middle + 1));
    for (int32_t number : std::as_const(paints.painted))
        EXPECT_TRUE(inView(number - 1)) << number;
}

TEST_F(PageBuildTest, ClosingTheWindowStopsTheLoaderAtItsNextStep)
{
    if (!CanHoldTheLoader())
        GTEST_SKIP() << kLoaderNotHeld;
    // Far more than the few steps it takes to build two panels.
    AddQuestions(3000);
    QPointer<winTest> window = Open(false);
    ASSERT_TRUE(StepLoaderUntil(window, [&window] { return window->QuestionPanelCount() >= 2; }));
    ASSERT_TRUE(window->TestLoadThread1()->IsRunning());
    // At its own pace again: a step it took after the close would meet the window going.
    window->TestLoadThread1()->SetStepBudgetForTesting(std::nullopt);
    window->CloseMyself();
    EXPECT_FALSE(window->TestLoadThread1()->IsRunning());
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(PageBuildTest, LoaderErrorClosesTheLoadingWindowReportsAndLeaves)
{
    ScriptedReporter reporter;
    quiz->hideDesktop = true;
    AddQuestions(2);
    auto* window = new winTest;
    QPointer<winTest> guard(window);
    QSignalSpy failed(window, &winTest::LoadingFailed);
    // No student record: the first question panel cannot be built.
    window->ShowFor(quiz, nullptr, false, nullptr);
    EXPECT_TRUE(MacKioskServices::DisplaysCaptured());
    RunLoader(window);
    ASSERT_EQ(failed.count(), 1);
    EXPECT_TRUE(failed.first().first().toString().contains(QStringLiteral("student is nil")));
    EXPECT_EQ(winTestProgress::Find(), nullptr);
    ASSERT_EQ(reporter.calls.size(), 1);
    EXPECT_EQ(reporter.calls.first().message, QStringLiteral("Error Loading Quiz"));
    EXPECT_TRUE(reporter.calls.first().explanation.contains(QStringLiteral("student is nil")));
    // The window has closed and left the lock-down; no Done or Stop was ever shown.
    EXPECT_TRUE(guard.isNull() || !guard->isVisible());
    EXPECT_FALSE(MacKioskServices::DisplaysCaptured());
}

TEST_F(PageBuildTest, WordBankListsTheQuizsWords)
{
    quiz->useWordBank = true;
    quiz->wbAdditional = QStringList { QStringLiteral("oxygen"), QStringLiteral("carbon") };
    winTest* window = Open();
    CPListboxSmall* words = Named<CPListboxSmall>(window, "lstWordBank");
    ASSERT_EQ(words->ListCount(), 2);
    EXPECT_EQ(words->Cell(0, 0), QStringLiteral("carbon"));
    EXPECT_EQ(words->Cell(1, 0), QStringLiteral("oxygen"));
    EXPECT_FALSE(words->isEnabled());
    EXPECT_EQ(Named<QuizInfoBlock>(window, "QuizInfoBlock1")->width(), 460);
    EXPECT_EQ(Named<CPStaticTextBig>(window, "lblWait")->size(), QSize(428, 40));
    EXPECT_TRUE(Named<CPStaticTextBig>(window, "lblWait")->wordWrap());
    // The header stacked its score lines.
    EXPECT_EQ(
        Named<CPStaticTextBig>(Named<QuizInfoBlock>(window, "QuizInfoBlock1"), "lblQuestionsCorrect")->x(),
        20);
}

// A page far taller than a window's coordinates: every question is placed by its panel's height,
// made only when the page comes near it and then standing on the page at its place (never parked
// beside it); the buttons' row, beyond the limits, waits beside the page until the page comes near
// its end.
TEST_F(PageBuildTest, TallPagesPlaceEveryPanelByItsHeightAndParkOnlyTheButtons)
{
    for (int i = 0; i < 9; ++i)
        AddTallQuestion(280);
    winTest* window = Open();
    ASSERT_EQ(window->QuestionPanelCount(), 9);
    ASSERT_GT(window->QuestionPanelHeight(0), 3000);
    QScrollBar* bar = Named<QScrollBar>(window, "ScrollBar1");

    int64_t top = Named<QuizInfoBlock>(window, "QuizInfoBlock1")->height() + 10;
    for (int32_t i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(window->QuestionPanelTop(i), top);
        EXPECT_EQ(window->QuestionPanelHeight(i), window->QuestionPanelHeight(0));
        top += window->QuestionPanelHeight(i);
    }
    ASSERT_GT(top, 32767);
    EXPECT_EQ(window->QuestionPanel(8), nullptr);

    // The buttons' row would end beyond 32767: both wait beside the page.
    EXPECT_EQ(window->WindowLeft(Named<CPPushButton>(window, "btnDone")), 10000);
    EXPECT_EQ(window->WindowLeft(Named<CPPushButton>(window, "btnStop")), 10000);
    EXPECT_EQ(window->LastTop(), top + 10 + 20 + 20);
    EXPECT_EQ(bar->maximum(), window->LastTop() - 713);

    // A question far down, beyond where a panel would have been parked: made once the page comes
    // to it, on the page at its place.
    const int32_t far = 8;
    bar->setValue(static_cast<int32_t>(window->QuestionPanelTop(far)) - 100);
    QuestionContainer* panel = window->QuestionPanel(far);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->DestinationTop, -1);
    EXPECT_EQ(panel->parentWidget(), Named<Canvas>(window, "Canvas1"));
    EXPECT_EQ(window->WindowTop(panel), 100);
    EXPECT_EQ(window->WindowLeft(panel), 0);
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(window->QuestionPanel(0), nullptr);

    // At the end of the page the buttons are in, below the last panel.
    bar->setValue(bar->maximum());
    panel = window->QuestionPanel(8);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(window->WindowTop(Named<CPPushButton>(window, "btnDone")), Bottom(*window, panel) + 10);
    EXPECT_EQ(window->WindowLeft(Named<CPPushButton>(window, "btnDone")), 20);
    EXPECT_EQ(window->WindowLeft(Named<CPPushButton>(window, "btnStop")), 108);
    // Back at the top the page stands where it began.
    bar->setValue(0);
    ASSERT_NE(window->QuestionPanel(0), nullptr);
    EXPECT_EQ(window->WindowTop(window->QuestionPanel(0)),
        Named<QuizInfoBlock>(window, "QuizInfoBlock1")->height() + 10);
    EXPECT_EQ(window->QuestionPanel(8), nullptr);
}

} // namespace
