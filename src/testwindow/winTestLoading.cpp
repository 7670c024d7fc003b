// Loading the page: starting the test, the loader that builds the attachments' and questions'
// panels step by step, and its end.
#include "platform/PlantedFaultSwitch.h"
#include "platform/SteppedWork.h"
#include "platform/gui/SteppedFirstPaint.h"
#include "questions/questionRecord.h"
#include "questions/resource.h"
#include "questionview/MovieContainer.h"
#include "questionview/QuestionContainer.h"
#include "questionview/ResourceContainer.h"
#include "quiz/Quiz.h"
#include "students/StudentEntry.h"
#include "students/studentRecord.h"
#include "testwindow/QuizInfoBlock.h"
#include "testwindow/TestPageLoader.h"
#include "testwindow/TestSession.h"
#include "testwindow/winTest.h"
#include "testwindow/winTestProgress.h"
#include "ui/CPListboxSmall.h"
#include "ui/CPPushButton.h"
#include "ui/CPStaticText.h"
#include "ui/Canvas.h"
#include "ui/EdgeLocks.h"
#include "ui/PagePanel.h"
#include "util/General.h"
#include "util/PlaceholderText.h"
#include "util/StaticRandom.h"
#include "util/gui/GeneralDesktopChecks.h"
#include "util/gui/GeneralWindows.h"

#include <QElapsedTimer>
#include <QScrollBar>
#include <algorithm>
#include <limits>
#include <numeric>

void winTest::StopLoading()
{
    SteppedFirstPaint::ReleaseWindowsBehind(this);
    if (!myLoader->IsRunning())
        return;
    myLoader->Stop();
    if (winTestProgress* loading = winTestProgress::Find())
        loading->close();
}

// ---- Opening a quiz and building the page ----------------------------------------------------------

void winTest::ShowFor(std::shared_ptr<Quiz> quiz, std::shared_ptr<studentRecord> student, bool preview,
    std::shared_ptr<StudentEntry> entry, std::shared_ptr<TestSession> session)
{
    mySession = std::move(session);
    myTheQuiz = std::move(quiz);
    myTheStudent = std::move(student);
    myTheStudentEntry = std::move(entry);
    IsPreview = preview;

    if (myTheQuiz->HasWordBank()) {
        EdgeLocks::SetWidth(myQuizInfoBlock1, myQuizInfoBlock1->width() - kWordBankWidth);
        myLblWait->resize(myLblWait->width() - kWordBankWidth, myLblWait->height() + 20);
        myLblWait->setWordWrap(true);
        myCanvas1->resize(myCanvas1->width() - kWordBankWidth, myCanvas1->height());
        myScrollBar1->move(myScrollBar1->x() - kWordBankWidth, myScrollBar1->y());
        myLstWordBank->move(myScrollBar1->x() + myScrollBar1->width() + 10, myLstWordBank->y());
        myLstWordBank->show();
        StartWordBank();
    }

    if (myTheQuiz->hideDesktop && !IsPreview)
        ZoomFullScreen();
    else
        ZoomScreenHeight();
    // At its size for the test: up to a screen's worth of fresh memory to paint. The lock-down
    // shield behind the full-screen window waits until the page's first screen stands.
    SteppedFirstPaint::ApplyInFront(this);

    if (!myLstWordBank->isHidden())
        myQuizInfoBlock1->DisplayLinear();
    myQuizInfoBlock1->Initialize(*myTheQuiz, myTheStudent.get());
    IntroduceQuiz();

    mLastTop += myQuizInfoBlock1->height() + 10;

    // The page's order: numbers, made at their size (a long quiz's list would otherwise keep the
    // room its growth left), which the loader takes the questions by.
    const int32_t questionCount = myTheQuiz->QuestionCount();
    myQuestionOrder.clear();
    myQuestionOrder.reserve(questionCount);
    myQuestionOrder.resize(questionCount);
    std::iota(myQuestionOrder.begin(), myQuestionOrder.end(), 1);
    if (myTheQuiz->giveRandomOrder)
        StaticRandom::Shuffle(myQuestionOrder);

    winTestProgress::Get()->show();
    winTestProgress::Get()->repaint();

    QPointer<winTest> self(this);
    myLoader->Start(TestLoadThread1_Run(), [self](const QString& reason) {
        if (self)
            self->LoaderFailed(reason);
    });
}

QList<std::shared_ptr<questionRecord>> winTest::Questions() const
{
    QList<std::shared_ptr<questionRecord>> questions;
    questions.reserve(myQuestionOrder.size());
    for (int32_t number : myQuestionOrder)
        questions.append(myTheQuiz->Questions.at(number));
    return questions;
}

CooperativeSteps winTest::TestLoadThread1_Run()
{
    // The quiz's own attachments, above the questions; never parked.
    for (qsizetype i = 0; i < myTheQuiz->Resources.size(); ++i) {
        const std::shared_ptr<resource> attachment = myTheQuiz->Resources.at(i);
        QWidget* panel = nullptr;
        const int32_t top = mLastTop - mLastScrollValue;
        if (attachment->type == 2) {
            auto* movie = new MovieContainer(myContent);
            movie->setGeometry(mPageLeft, top, MovieContainer::kInitialWidth, MovieContainer::kInitialHeight);
            EdgeLocks::SetWidth(movie, myCanvas1->width());
            co_await movie->InitializeSteps(*attachment);
            // Its movie may open after the panel stands: room is made for it then.
            connect(movie, &MovieContainer::HeightChanged, this,
                [this, movie](int32_t previous) { QuizMediaPanelResized(movie, previous); });
            panel = movie;
        } else {
            auto* media = new ResourceContainer(myContent);
            media->setGeometry(
                mPageLeft, top, ResourceContainer::kInitialWidth, ResourceContainer::kInitialHeight);
            EdgeLocks::SetWidth(media, myCanvas1->width());
            media->Initialize(*attachment, myTheQuiz->hideDesktop);
            panel = media;
        }
        panel->setObjectName(QStringLiteral("ResourceContainer_%1").arg(i));
        Reparent(panel, myCanvas1);
        panel->show();
        myResourceContainers.append(panel);
        mLastTop += panel->height();
        co_yield CooperativeSteps::Turn {};
    }

    // The questions, numbered from 1 in page order. The first screen's panels are made here, in
    // steps; once they stand the loading window closes, and the student has the page while the
    // rest of it is placed below.
    myColumn.Restart(mLastTop);
    bool firstScreenBuilt = false;
    const auto count = static_cast<int32_t>(myQuestionOrder.size());
    int32_t index = 0;
    for (; index < count && !firstScreenBuilt; ++index) {
        // Held across the steps: the panel is built over several turns.
        const std::shared_ptr<questionRecord> question = myTheQuiz->Questions.at(myQuestionOrder.at(
            PELLIDOR_PLANTED(PageSecondPanelShowsTheFirstQuestion) && index == 1 ? 0 : index));
        // Deleted with the work should the test end before the panel is made.
        std::unique_ptr<QuestionContainer> making(NewQuestionPanel(index));
        co_await making->InitializeSteps(index + 1, question, myTheStudent);
        QuestionContainer* panel = making.release();
        myColumn.Append(panel->height());
        mLastTop = static_cast<int32_t>(std::min<int64_t>(myColumn.Bottom(), kLargestPageBottom));
        if (NearView(myColumn.Top(index), panel->height())) {
            const bool inView = InView(myColumn.Top(index), panel->height());
            AdoptPanel(index, panel);
            // The panels the page opens with are drawn in their own steps; the others draw their
            // pictures when the student first scrolls to them.
            if (inView)
                panel->MakePictures();
        } else {
            DiscardPanel(index, panel);
            // Its one-line answer (one the record held from the start) counts for the word bank.
            CountStoredOneLineAnswer(index, 1);
        }
        SetScrollRangeSoFar();
        if (mLastTop - mLastScrollValue >= myCanvas1->y() + myCanvas1->height()) {
            firstScreenBuilt = true;
            // Once the paint that the panels of the first screen asked for has come.
            QMetaObject::invokeMethod(this, &winTest::FirstScreenStands, Qt::QueuedConnection);
        }
        SteppedWork::Count(SteppedWork::Kind::kPageLoading, 1);
        co_yield CooperativeSteps::Turn {};
    }

    // Below the first screen every question is placed at once by an estimate of its height (one
    // panel made to measure in the page's fonts stands for them all), so that the page's range,
    // its end and Done stand within moments however long the quiz; the estimates draw the
    // orders of the questions' choices in page order, as their panels would.
    std::unique_ptr<QuestionContainer> measuring;
    if (index < count) {
        measuring.reset(NewMeasuringPanel());
        // Placing and measuring are short work, and the page is whole sooner in longer turns: the
        // student's keys and the paints still have a turn every 24 ms at most (a key waits no
        // longer than a frame and a half).
        myLoader->SetTurnLength(kPlacingTurnNs);
    }
    for (; index < count; ++index) {
        if (index < myColumn.Count()) {
            // The student went to the page's end meanwhile, and the rest was placed for now.
            co_await EstimateQuestionsPlacedForNow(*measuring, index);
            break;
        }
        const questionRecord& question = *myTheQuiz->Questions.at(myQuestionOrder.at(index));
        QList<int32_t> choices;
        QList<int32_t> matches;
        PlaceEstimatedQuestion(
            index, measuring->EstimatedHeight(question, choices, matches), choices, matches);
        SteppedWork::Count(SteppedWork::Kind::kPageLoading, 1);
        co_yield CooperativeSteps::Turn {};
    }
    if (!myPagePlaced)
        PagePlaced();

    // Then each estimated height is measured exactly, the questions near the view first: the page
    // below the view and the view's offset within the page follow each correction, and what the
    // student sees stays where it is.
    if (myColumn.EstimatedCount() > 0)
        co_await MeasureEstimatedQuestions(*measuring);
    // What the measures remember of the quiz's words and fonts goes in steps: at once, it would
    // hold the page for tens of milliseconds.
    while (measuring && !measuring->ForgetSomeMeasures())
        co_yield CooperativeSteps::Turn {};
    measuring.reset();
    myLoader->SetTurnLength(TestPageLoader::kTurnNs);
    LoaderFinished();
}

QuestionContainer* winTest::NewMeasuringPanel()
{
    // On the page, as the panels it stands for: their fonts and style are the page's.
    auto* panel = new QuestionContainer(myCanvas1);
    panel->setObjectName(QStringLiteral("MeasuringPanel"));
    panel->hide();
    panel->SetWidth(myCanvas1->width());
    return panel;
}

void winTest::PlaceEstimatedQuestion(
    int32_t index, int32_t height, const QList<int32_t>& choices, const QList<int32_t>& matches)
{
    myColumn.Append(height, false);
    myColumn.KeepOrders(index, choices, matches);
    mLastTop = static_cast<int32_t>(std::min<int64_t>(myColumn.Bottom(), kLargestPageBottom));
    // Its one-line answer (one the record held from the start) counts for the word bank.
    CountStoredOneLineAnswer(index, 1);
    // In the view (the student is at the end of the part placed so far) the panel is there at
    // the next paint, its height its own; near it, the panels follow between turns of the event
    // loop, and placing goes on without waiting for them.
    const int64_t top = myColumn.Top(index);
    if (InView(top, height)) {
        MakePanel(index);
    } else if (NearView(top, height)) {
        myNearViewTimer->start();
    } else if (index % kScrollRangeEvery != 0) {
        // The scroll range follows in strides far from the view: each change repaints the bar.
        return;
    }
    SetScrollRangeSoFar();
}

void winTest::PlaceTheRestForNow()
{
    // Only between the loader's steps of placing by estimates: the first screen's panels are
    // made in steps of their own, below the last one placed.
    if (myPagePlaced || !myFirstScreenStood || HasEndedQuiz || myGradedPageShown || !myLoader->IsRunning())
        return;
    const int32_t placed = myColumn.Count();
    const auto count = static_cast<int32_t>(myQuestionOrder.size());
    if (placed == 0 || placed >= count)
        return;
    const auto height = static_cast<int32_t>(
        std::clamp<int64_t>((myColumn.Bottom() - myColumn.Start()) / placed, 1, kLargestPageBottom));
    for (int32_t index = placed; index < count; ++index) {
        myColumn.Append(height, false);
        // Its one-line answer (one the record held from the start) counts for the word bank.
        CountStoredOneLineAnswer(index, 1);
    }
    mLastTop = static_cast<int32_t>(std::min<int64_t>(myColumn.Bottom(), kLargestPageBottom));
    PagePlaced();
}

CooperativeSteps winTest::EstimateQuestionsPlacedForNow(QuestionContainer& measuring, int32_t from)
{
    const int32_t count = myColumn.Count();
    std::vector<std::pair<int32_t, int32_t>> estimated;
    for (int32_t index = from; index < count;) {
        // While the student drags the scroll bar's slider the page waits: a change above the view
        // would move the slider under the mouse.
        if (myScrollBar1->isSliderDown()) {
            co_yield CooperativeSteps::Turn {};
            continue;
        }
        // A few milliseconds of estimates, then the page follows them all at once: each change
        // moves every question below it.
        QElapsedTimer batch;
        batch.start();
        estimated.clear();
        do {
            // A question whose panel was made has its own height, and its orders.
            if (!myColumn.IsExact(index)) {
                const questionRecord& question = *myTheQuiz->Questions.at(myQuestionOrder.at(index));
                QuestionColumn::Orders orders = myColumn.OrdersOf(index);
                estimated.emplace_back(
                    index, measuring.EstimatedHeight(question, orders.choices, orders.matches));
                myColumn.KeepOrders(index, orders.choices, orders.matches);
            }
            ++index;
        } while (index < count && batch.nsecsElapsed() < kMeasuringBatchNs && !SteppedWork::OneStepATurn());
        CorrectEstimatedHeights(estimated, false);
        SteppedWork::Count(SteppedWork::Kind::kPageLoading, static_cast<qint64>(estimated.size()));
        co_yield CooperativeSteps::Turn {};
    }
}

CooperativeSteps winTest::MeasureEstimatedQuestions(QuestionContainer& measuring)
{
    const int32_t count = myColumn.Count();
    // The next questions to measure below and above the view, outward from it, in turns.
    int32_t below = -1;
    int32_t above = -1;
    bool downward = true;
    std::vector<std::pair<int32_t, int32_t>> measured;
    for (;;) {
        // While the student drags the scroll bar's slider the page waits: a correction above the
        // view would move the slider under the mouse.
        if (myScrollBar1->isSliderDown()) {
            co_yield CooperativeSteps::Turn {};
            continue;
        }
        // Outward from the view again once it has left the part measured around it.
        const int32_t viewIndex
            = std::min(myColumn.IndexAt(static_cast<int64_t>(mLastScrollValue) + myCanvas1->y()), count - 1);
        if (below < 0 || viewIndex < above || viewIndex > below) {
            below = viewIndex;
            above = viewIndex - 1;
        }
        // A few milliseconds of measures, then the page follows them all at once.
        QElapsedTimer batch;
        batch.start();
        measured.clear();
        int32_t byPanel = -1;
        bool left = true;
        do {
            while (below < count && myColumn.IsExact(below))
                ++below;
            while (above >= 0 && myColumn.IsExact(above))
                --above;
            int32_t next = -1;
            if (below < count && (downward || above < 0))
                next = below++;
            else if (above >= 0)
                next = above--;
            if (next < 0) {
                left = false;
                break;
            }
            downward = !downward;
            const questionRecord& question = *myTheQuiz->Questions.at(myQuestionOrder.at(next));
            QuestionColumn::Orders orders = myColumn.OrdersOf(next);
            const int32_t height = measuring.MeasuredHeight(question, orders.choices, orders.matches);
            if (height < 0) {
                // Only its panel tells (attachments, very many rows): made in steps below.
                byPanel = next;
                break;
            }
            measured.emplace_back(next, height);
        } while (batch.nsecsElapsed() < kMeasuringBatchNs && !SteppedWork::OneStepATurn());
        CorrectEstimatedHeights(measured);
        SteppedWork::Count(SteppedWork::Kind::kPageLoading, static_cast<qint64>(measured.size()));
        if (byPanel >= 0)
            co_await MeasureByPanel(byPanel);
        if (!left && myColumn.EstimatedCount() == 0)
            co_return;
        if (!left) {
            // Every question was passed since the view last moved, and some are still estimates
            // (a panel that could not be made): their estimates stand.
            std::vector<std::pair<int32_t, int32_t>> standing;
            for (int32_t i = 0; i < count; ++i) {
                if (!myColumn.IsExact(i))
                    standing.emplace_back(i, myColumn.Height(i));
            }
            myColumn.SetHeights(standing);
            co_return;
        }
        co_yield CooperativeSteps::Turn {};
    }
}

CooperativeSteps winTest::MeasureByPanel(int32_t index)
{
    const std::shared_ptr<questionRecord> question = myTheQuiz->Questions.at(myQuestionOrder.at(index));
    // Deleted with the work should the test end before the panel is made.
    std::unique_ptr<QuestionContainer> making(NewQuestionPanel(index));
    co_await making->InitializeSteps(index + 1, question, myTheStudent);
    // Made meanwhile as the student came to it: that panel's height stands.
    if (myColumn.IsExact(index)) {
        DiscardPanel(index, making.get());
        making.release();
        co_return;
    }
    QuestionContainer* panel = making.release();
    CorrectEstimatedHeights({ { index, panel->height() } });
    if (NearView(myColumn.Top(index), panel->height())) {
        // The panel now holds the one-line answer.
        CountStoredOneLineAnswer(index, -1);
        AdoptPanel(index, panel);
    } else {
        DiscardPanel(index, panel);
    }
}

void winTest::PutButtonsLastInTabOrder()
{
    // The buttons were made with the window, before any panel. Qt orders only widgets that take
    // the focus.
    QWidget* last = previousInFocusChain();
    while (last != this && last->focusPolicy() == Qt::NoFocus)
        last = last->previousInFocusChain();
    if (last == this)
        return;
    for (QWidget* button : { static_cast<QWidget*>(myBtnDone), static_cast<QWidget*>(myBtnStop),
             static_cast<QWidget*>(myBtnWaitDone) }) {
        if (last != button)
            setTabOrder(last, button);
        last = button;
    }
}

void winTest::FirstScreenStands()
{
    if (myFirstScreenStood || HasEndedQuiz)
        return;
    myFirstScreenStood = true;
    SteppedFirstPaint::ReleaseWindowsBehind(this);
    if (winTestProgress* loading = winTestProgress::Find())
        loading->close();
    // The student reads and answers from now on: the time counts, and Done and Stop work (beside
    // the page, where the Quiz menu and its keys reach them, until the page's end is placed).
    if (!myPagePlaced) {
        SetWindowPosition(myBtnDone, kParkedLeft, WindowTop(myBtnDone));
        myBtnDone->show();
        if (!myTheQuiz->requireToFinish) {
            SetWindowPosition(myBtnStop, kParkedLeft, WindowTop(myBtnStop));
            myBtnStop->show();
        }
    }
    // A window active already (no loading window took the activation from it) told its
    // introduction as it became active.
    if (isActiveWindow() && !accessibleDescription().isEmpty())
        myIntroductionTold = true;
    // The keyboard starts on the first answer, where a student (and a screen reader) begins,
    // unless the student has put it somewhere already; the page stays where it stands.
    QWidget* focused = focusWidget();
    if (focused == nullptr || focused == this) {
        if (QWidget* answer = FirstAnswerOfFirstQuestion()) {
            myKeepingPageStill = true;
            answer->setFocus(Qt::OtherFocusReason);
            myKeepingPageStill = false;
        }
    }
    myQuizInfoBlock1->StartTimer();
}

QWidget* winTest::FirstAnswerOfFirstQuestion() const
{
    const QuestionContainer* panel = myPanels.value(0, nullptr);
    if (panel == nullptr || panel->isHidden())
        return nullptr;
    for (QWidget* w : FocusOrder()) {
        if (panel->PagePanel1()->isAncestorOf(w))
            return w->isVisible() && StandsInView(w) ? w : nullptr;
    }
    return nullptr;
}

void winTest::StopPlacing()
{
    // The placing, or the measuring of the placed questions after it.
    if (myReviewing || myGradedPageShown || !myLoader->IsRunning())
        return;
    myLoader->Stop();
    SteppedFirstPaint::ReleaseWindowsBehind(this);
    if (winTestProgress* loading = winTestProgress::Find())
        loading->close();
}

void winTest::PagePlaced()
{
    myPagePlaced = true;
    PutButtonsLastInTabOrder();
    // The keyboard stays where the student has put it: nothing of the student's moves as the
    // page's end is placed.
    const int32_t rowTop = mLastTop + 10;
    const bool parkButtons = rowTop + myBtnDone->height() + 20 > kLastButtonBottom;
    // The buttons stood beside the page while it was placed; now at their design places on it.
    if (parkButtons)
        SetWindowPosition(myBtnDone, kParkedLeft, WindowTop(myBtnDone));
    else
        SetWindowPosition(myBtnDone, mPageLeft + kDoneLeft, rowTop - mLastScrollValue);
    myBtnDone->show();
    if (!myTheQuiz->requireToFinish) {
        myBtnStop->show();
        if (parkButtons)
            SetWindowPosition(myBtnStop, kParkedLeft, WindowTop(myBtnStop));
        else
            SetWindowPosition(myBtnStop, mPageLeft + kStopLeft, WindowTop(myBtnDone));
    }
    mLastTop = rowTop + myBtnDone->height() + 20;
    SetScrollRangeSoFar();
    // A short page, placed in a few turns, stands whole around the view once placed; on a long
    // one the panels near the view follow between turns, as they have all along (the view may
    // be anywhere by now, and making them at once would hold the page).
    if (myColumn.Count() <= kShortPage)
        MakePanelsNearViewFor(std::numeric_limits<qint64>::max());

    // A page shorter than the window: its first screen stands now.
    FirstScreenStands();
    repaint();
}

void winTest::LoaderFinished()
{
    emit LoadingFinished();
}

void winTest::LoaderFailed(const QString& reason)
{
    SteppedFirstPaint::ReleaseWindowsBehind(this);
    if (winTestProgress* loading = winTestProgress::Find())
        loading->close();
    General::MessageBox(kTestWindow_LoadError(),
        PlaceholderText::Fill(kTestWindow_LoadErrorExplain(), { { u"%x", reason } }), true, this);
    // No Done or Stop will ever show: the window closes (leaving kiosk mode), and whoever started
    // the test ends the session through its failure path.
    QPointer<winTest> self(this);
    emit LoadingFailed(reason);
    if (self && isVisible())
        CloseMyself();
}
