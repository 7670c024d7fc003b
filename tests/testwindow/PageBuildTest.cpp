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

// The question panels that are painted (the panel itself or any control on it).
class PanelPaints : public QObject
{
public:
    PanelPaints() { qApp->installEventFilter(this); }
    ~PanelPaints() override { qApp->removeEventFilter(this); }
    QSet<const QuestionContainer*> painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        for (const QObject* o = watched; o != nullptr; o = o->parent()) {
            if (const auto* panel = qobject_cast<const QuestionContainer*>(o)) {
                painted.insert(panel);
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
    ASSERT_EQ(window->ResourceContainers().size(), 1);
    QWidget* attachment = window->ResourceContainers().first();
    EXPECT_NE(qobject_cast<ResourceContainer*>(attachment), nullptr);
    EXPECT_EQ(attachment->parentWidget(), Named<Canvas>(window, "Canvas1"));
    EXPECT_EQ(window->WindowTop(attachment), headerHeight + 10);
    EXPECT_EQ(attachment->width(), 640);

    ASSERT_EQ(window->Containers().size(), 3);
    int32_t top = Bottom(*window, attachment);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        QuestionContainer* panel = window->Containers().at(i);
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
        EXPECT_EQ(shuffled->Containers().at(i)->mQuestionNumber, i + 1);
        EXPECT_EQ(shuffled->Containers().at(i)->mQuestion, shuffled->Questions().at(i));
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

TEST_F(PageBuildTest, CountdownStartsOnlyWhenTheLoadingWindowHasClosed)
{
    quiz->timeLimit = 5;
    quiz->period = 0;
    AddQuestions(6);
    winTest* window = Open(false);
    bool loadingOpenAtStart = true;
    QObject::connect(window, &winTest::LoadingFinished, [&] {
        loadingOpenAtStart = winTestProgress::Find() != nullptr;
        EXPECT_TRUE(Named<QuizInfoBlock>(window, "QuizInfoBlock1")->IsCounting());
    });
    // Between the loader's steps the countdown stays off.
    while (window->TestLoadThread1()->IsRunning()) {
        EXPECT_FALSE(Named<QuizInfoBlock>(window, "QuizInfoBlock1")->IsCounting());
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(loadingOpenAtStart);
    EXPECT_EQ(Named<StaticText>(Named<QuizInfoBlock>(window, "QuizInfoBlock1"), "lblTimeRemaining")->text(),
        QStringLiteral("Time Remaining: 0 minutes, 5 seconds"));
}

TEST_F(PageBuildTest, FirstPanelsShowWhileTheRestIsStillBuilt)
{
    AddQuestions(30);
    winTest* window = Open(false);
    EXPECT_TRUE(window->Containers().isEmpty());
    while (window->Containers().size() < 3)
        QCoreApplication::processEvents();
    EXPECT_TRUE(window->TestLoadThread1()->IsRunning());
    EXPECT_FALSE(window->Containers().first()->isHidden());
    // The window repaints meanwhile: its event loop is not held.
    RunLoader(window);
    EXPECT_EQ(window->Containers().size(), 30);
}

TEST_F(PageBuildTest, OnlyThePanelsInViewArePainted)
{
    AddQuestions(40);
    PanelPaints paints;
    winTest* window = Open();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return !SteppedFirstPaint::IsPending(window) && paints.painted.contains(window->Containers().first());
    }));
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    const auto inView = [&](const QuestionContainer* panel) {
        return panel->parentWidget() == Named<Canvas>(window, "Canvas1")
            && panel->geometry().intersects(Named<Canvas>(window, "Canvas1")->rect());
    };
    ASSERT_FALSE(inView(window->Containers().last()));
    for (const QuestionContainer* panel : std::as_const(paints.painted))
        EXPECT_TRUE(inView(panel)) << panel->objectName().toStdString();

    // Scrolled to the middle of the page, the window paints the panels it shows there.
    paints.painted.clear();
    Named<QScrollBar>(window, "ScrollBar1")->setValue(Named<QScrollBar>(window, "ScrollBar1")->maximum() / 2);
    window->repaint();
    QCoreApplication::processEvents();
    const QuestionContainer* middle = window->Containers().at(20);
    ASSERT_TRUE(inView(middle));
    EXPECT_TRUE(paints.painted.contains(middle));
    for (const QuestionContainer* panel : std::as_const(paints.painted))
        EXPECT_TRUE(inView(panel)) << panel->objectName().toStdString();
}

TEST_F(PageBuildTest, ClosingTheWindowStopsTheLoaderAtItsNextStep)
{
    AddQuestions(40);
    QPointer<winTest> window = Open(false);
    while (window->Containers().size() < 2)
        QCoreApplication::processEvents();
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

TEST_F(PageBuildTest, TallPagesParkPanelsAndButtonsBeyondTheLimits)
{
    for (int i = 0; i < 9; ++i)
        AddTallQuestion(280);
    winTest* window = Open();
    const QList<QuestionContainer*>& panels = window->Containers();
    ASSERT_EQ(panels.size(), 9);
    ASSERT_GT(panels.first()->height(), 3000);

    // Page tops, as if every panel stood in its place.
    int32_t top = Named<QuizInfoBlock>(window, "QuizInfoBlock1")->height() + 10;
    bool parking = false;
    int firstParked = -1;
    for (int i = 0; i < panels.size(); ++i) {
        SCOPED_TRACE(i);
        QuestionContainer* panel = panels.at(i);
        parking = parking || top > 30000;
        if (parking && firstParked < 0)
            firstParked = i;
        if (parking) {
            EXPECT_EQ(panel->DestinationTop, top);
            EXPECT_EQ(panel->parentWidget(), window->ContentArea());
            EXPECT_EQ(panel->pos(), QPoint(10000, 10));
        } else {
            EXPECT_EQ(panel->DestinationTop, -1);
            EXPECT_EQ(window->WindowTop(panel), top);
        }
        top += panel->height();
    }
    ASSERT_GT(firstParked, 0);
    // The test is on the top alone: the last panel placed may end beyond 32767.
    EXPECT_LE(panels.at(firstParked - 1)->y(), 30000);

    // The buttons' row would end beyond 32767: both wait beside the page.
    EXPECT_EQ(window->WindowLeft(Named<CPPushButton>(window, "btnDone")), 10000);
    EXPECT_EQ(window->WindowLeft(Named<CPPushButton>(window, "btnStop")), 10000);
    EXPECT_EQ(window->LastTop(), top + 10 + 20 + 20);
    EXPECT_EQ(Named<QScrollBar>(window, "ScrollBar1")->maximum(), window->LastTop() - 713);

    // Scrolling brings each parked panel in once its bottom would stand above 32000.
    QuestionContainer* parked = panels.at(firstParked);
    const int32_t pageTop = parked->DestinationTop;
    const int32_t comesInAfter = pageTop + parked->height() - 32000;
    Named<QScrollBar>(window, "ScrollBar1")->setValue(std::max(comesInAfter, 0));
    EXPECT_NE(parked->DestinationTop, -1);
    Named<QScrollBar>(window, "ScrollBar1")->setValue(comesInAfter + 1);
    EXPECT_EQ(parked->DestinationTop, -1);
    EXPECT_EQ(parked->parentWidget(), Named<Canvas>(window, "Canvas1"));
    EXPECT_EQ(window->WindowTop(parked), pageTop - comesInAfter - 1);
    EXPECT_EQ(window->WindowLeft(parked), 0);

    // At the end of the page every panel and the buttons are in, below the last panel.
    Named<QScrollBar>(window, "ScrollBar1")->setValue(Named<QScrollBar>(window, "ScrollBar1")->maximum());
    for (QuestionContainer* panel : panels)
        EXPECT_EQ(panel->DestinationTop, -1);
    QuestionContainer* last = panels.last();
    EXPECT_EQ(window->WindowTop(Named<CPPushButton>(window, "btnDone")), Bottom(*window, last) + 10);
    EXPECT_EQ(window->WindowLeft(Named<CPPushButton>(window, "btnDone")), 20);
    EXPECT_EQ(window->WindowLeft(Named<CPPushButton>(window, "btnStop")), 108);
    // Back at the top the page stands where it began.
    Named<QScrollBar>(window, "ScrollBar1")->setValue(0);
    EXPECT_EQ(
        window->WindowTop(panels.first()), Named<QuizInfoBlock>(window, "QuizInfoBlock1")->height() + 10);
    EXPECT_EQ(window->WindowTop(parked), pageTop);
}

} // namespace
