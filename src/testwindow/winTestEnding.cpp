// Ending the test and sending the answers: Done, Stop and the end of the time, the results page,
// a failed upload kept for sending again, and the window's close.
#include "questionview/QuestionContainer.h"
#include "quiz/Quiz.h"
#include "students/studentRecord.h"
#include "testwindow/QuizInfoBlock.h"
#include "testwindow/TestSession.h"
#include "testwindow/winTest.h"
#include "ui/CPListboxSmall.h"
#include "ui/CPPushButton.h"
#include "ui/CPStaticText.h"
#include "ui/Canvas.h"
#include "ui/Kiosk.h"
#include "ui/LabelFit.h"
#include "ui/WindowActivation.h"
#include "util/General.h"
#include "util/LangConstants.h"
#include "util/PlaceholderText.h"
#include "util/gui/GeneralDesktopChecks.h"
#include "util/gui/GeneralDialogs.h"
#include "util/gui/GeneralWindows.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScrollBar>
#include <QWindow>
#include <algorithm>
#include <memory>

namespace {

// Whether the window system may give the window the keyboard. Set on the window's own handle:
// changing the widget's flags would hide the window and show it again.
void letTakeKeyboard(QWidget* window, bool lets)
{
    if (QWindow* handle = window->windowHandle())
        handle->setFlag(Qt::WindowDoesNotAcceptFocus, !lets);
}

// From Done's question on, and while the answers go out (the sending window over the page, then
// its close), the window takes no keyboard: a window manager, or the program's own return of the
// keyboard, would give it back to the answer that had it as the box or the sending window closed,
// before the results show, and a screen reader's first words after Done would be an answer's. The
// window takes it again, on what it shows then, once that is over (TakeKeyboardBack).
class KeyboardAway
{
public:
    explicit KeyboardAway(QWidget* window)
        : myWindow(window)
    {
        letTakeKeyboard(window, false);
    }
    ~KeyboardAway()
    {
        if (myWindow)
            letTakeKeyboard(myWindow, true);
    }
    KeyboardAway(const KeyboardAway&) = delete;
    KeyboardAway& operator=(const KeyboardAway&) = delete;

private:
    QPointer<QWidget> myWindow;
};

} // namespace

// ---- Closing -------------------------------------------------------------------------------------

bool winTest::Event_CancelClose()
{
    return !myAmClosingMyself;
}

bool winTest::CloseMyself()
{
    SetClosingMyself();
    return close();
}

void winTest::Event_Close()
{
    // The loader stops at its next step and touches none of the panels that go with the window.
    StopLoading();
    // A window of its own, which would stand until the quiz window is deleted: it goes as the
    // window closes, telling of answers that went with it.
    CloseConnectionLost();
    // The session ends with the window that holds it: the answers go with the window.
    if (const std::shared_ptr<TestSession> session = std::exchange(mySession, nullptr))
        session->Closed();
    if (myLockedDown) {
        myLockedDown = false;
        // The desktop is cleaned whatever leaving the lock-down reports; the failure is reported
        // after that (the application's error dialog).
        std::exception_ptr leavingFailed;
        try {
            Kiosk::ExitKioskMode();
        } catch (...) {
            leavingFailed = std::current_exception();
        }
        General::SecurityPostTest(StartingDesktopFiles);
        if (leavingFailed)
            std::rethrow_exception(leavingFailed);
    }
}

// ---- Ending the test ------------------------------------------------------------------------------

bool winTest::AskDuringTest(const QString& message, const QString& explanation, const QString& actionCaption,
    const QString& cancelCaption, bool& overruled)
{
    QPointer<winTest> self(this);
    myQuestionOpen = true;
    myQuestionOverruled = false;
    // Locked down the question stands alone over the full-screen window; otherwise a sheet.
    const bool answer = General::AskQuestion(
        message, explanation, actionCaption, cancelCaption, true, myLockedDown ? nullptr : this);
    if (!self) {
        overruled = true;
        return false;
    }
    myQuestionOpen = false;
    overruled = myQuestionOverruled;
    return answer;
}

void winTest::btnDone_Action()
{
    // Nothing to end before a quiz was shown, nor while the results are being sent.
    if (!myTheQuiz || mySending)
        return;
    if (HasEndedQuiz) {
        if (myAnswersUnsent)
            OfferToSendAgain();
        else
            CloseQuiz();
        return;
    }
    if (IsPreview) {
        EndQuiz();
        return;
    }
    // Every question counts, also those not placed on the page yet.
    int32_t unanswered = 0;
    for (int32_t index = 0; index < myQuestionOrder.size(); ++index) {
        const QuestionContainer* panel = myPanels.value(index, nullptr);
        const bool missing = panel != nullptr
            ? panel->IsUnanswered()
            : QuestionContainer::StoredAnswerMissing(
                *myTheQuiz->Questions.at(myQuestionOrder.at(index)), *myTheStudent);
        if (missing)
            ++unanswered;
    }
    if (unanswered == 0) {
        EndQuiz();
        return;
    }
    QPointer<winTest> self(this);
    {
        const KeyboardAway away(this);
        bool overruled = false;
        const bool endAnyway = AskDuringTest(kTestWindow_UnansweredQuestions(),
            PlaceholderText::Fill(
                kTestWindow_UnansweredQuestionsExplain(), { { u"%x", QString::number(unanswered) } }),
            kTestWindow_UnansweredDone(), kTestWindow_UnansweredGoBack(), overruled);
        // The time may have run out meanwhile and ended the test, or the session closed the window.
        if (!self)
            return;
        if (!overruled && !HasEndedQuiz && endAnyway) {
            EndQuiz();
            return;
        }
    }
    // Back to the answers, where the keyboard was.
    TakeKeyboardBack();
}

void winTest::QuizInfoBlock1_TimeExpired()
{
    if (!myTheQuiz || HasEndedQuiz)
        return;
    // The time decides: a Done warning or Stop question still open is closed as cancelled.
    if (myQuestionOpen) {
        myQuestionOverruled = true;
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            dialog->reject();
    }
    QPointer<winTest> self(this);
    General::MessageBox(kTestWindow_TimeExpired(), kTestWindow_TimeExpiredExplain(), true, this);
    if (!self || HasEndedQuiz)
        return;
    EndQuiz();
}

void winTest::btnStop_Action()
{
    if (!myTheQuiz || mySending || HasEndedQuiz)
        return;
    if (IsPreview) {
        StopQuiz();
        return;
    }
    QPointer<winTest> self(this);
    bool overruled = false;
    const bool goOn = AskDuringTest(kTestWindow_UnansweredQuestions(), kTestWindow_StopQuizExplainPellidor(),
        kTestWindow_StopQuizContinue(), kTestWindow_StopQuizStop(), overruled);
    if (!self || overruled || HasEndedQuiz || goOn)
        return;
    StopQuiz();
}

void winTest::QuizInfoBlock1_DoneButton()
{
    if (HasEndedQuiz && !mySending)
        CloseQuiz();
}

void winTest::btnWaitDone_Action()
{
    if (!mySending)
        CloseQuiz();
}

void winTest::EndPreview()
{
    myBtnDone->Push();
}

void winTest::StopQuiz()
{
    StopPlacing();
    myQuizInfoBlock1->StopTimer();
    if (IsPreview) {
        CloseQuiz();
        return;
    }
    SaveEveryAnswer();
    // Only a countdown that ran used time; without one the time used stays as it was.
    if (myTheQuiz->timeLimit > 0 && myQuizInfoBlock1->CountdownStarted()) {
        const int64_t limit = static_cast<int64_t>(myTheQuiz->timeLimit) * (myTheQuiz->period == 1 ? 60 : 1);
        const int64_t used = limit - myQuizInfoBlock1->TimeLimitLeft();
        myTheStudent->TimeLimitAlreadyUsed = static_cast<int32_t>(std::clamp<int64_t>(used, 0, INT32_MAX));
    }
    myStopped = true;
    if (mySession)
        mySession->Stop();
    if (!SendTheResults())
        return;
    CloseQuiz();
}

bool winTest::SendTheResults()
{
    QPointer<winTest> self(this);
    // Held for the call: the window may go while the results are on their way.
    const std::shared_ptr<TestSession> session = mySession;
    mySending = true;
    bool sent = false;
    {
        const KeyboardAway away(this);
        sent = session && session->SendResults();
    }
    if (!self)
        return false;
    mySending = false;
    if (sent) {
        AnswersDelivered();
        return true;
    }
    // The answers are not thrown away: the window keeps them and offers to send them again.
    HasEndedQuiz = true;
    myAnswersUnsent = true;
    myBtnStop->hide();
    if (!myLstWordBank->isHidden())
        myLstWordBank->setEnabled(false);
    OfferToSendAgain();
    return false;
}

void winTest::OfferToSendAgain()
{
    QPointer<winTest> self(this);
    QWidget* parent = myLockedDown ? nullptr : this;
    while (myAnswersUnsent) {
        const bool again = General::AskQuestion(kTestWindow_NotSent(), kTestWindow_NotSentExplain(),
            kTestWindow_NotSentSendAgain(), kTestWindow_NotSentClose(), true, parent);
        if (!self)
            return;
        if (again) {
            const std::shared_ptr<TestSession> session = mySession;
            mySending = true;
            bool sent = false;
            {
                const KeyboardAway away(this);
                sent = session && session->ResendResults();
            }
            if (!self)
                return;
            mySending = false;
            if (!sent)
                continue;
            AnswersDelivered();
            if (myStopped) {
                CloseQuiz();
                return;
            }
            ShowResults();
            TakeKeyboardBack();
            return;
        }
        // Closing loses the answers: Return goes back to the window.
        const bool close
            = General::AskDestructiveQuestion(kTestWindow_CloseUnsent(), kTestWindow_CloseUnsentExplain(),
                kTestWindow_NotSentClose(), kTestWindow_UnansweredGoBack(), parent);
        if (!self)
            return;
        if (close)
            CloseQuiz();
        // Back to the window: its Done button offers the choice again.
        return;
    }
}

void winTest::AnswersDelivered()
{
    myAnswersUnsent = false;
    myResultsSent = true;
    // The notice said that the answers were kept for sending: no longer true.
    CloseConnectionLost();
}

void winTest::CloseConnectionLost()
{
    if (!myConnectionLostNotice)
        return;
    // Closed by the program, which shows what follows itself.
    disconnect(myConnectionLostNotice, &QDialog::finished, this, nullptr);
    myConnectionLostNotice->close();
}

bool winTest::HoldsUnsentAnswers() const
{
    return myTheQuiz && !IsPreview && !myResultsSent && !myAmClosingMyself;
}

QString winTest::QuitRefusalExplanation() const
{
    return myResultsSent ? kTestWindow_QuitRefusedSent() : QString();
}

void winTest::ResultsNotSent()
{
    // During the test nothing changes: Done sends the answers again through the session. An
    // upload that failed while the window waited for it is offered again when that wait returns.
    if (HasEndedQuiz && !mySending)
        myAnswersUnsent = true;
}

void winTest::ConnectionLost(const QString& title, const QString& explanation)
{
    // One notice at a time: a later loss replaces it.
    CloseConnectionLost();
    auto* notice = new QMessageBox(this);
    notice->setObjectName(QStringLiteral("ConnectionLostNotice"));
    notice->setAttribute(Qt::WA_DeleteOnClose);
    notice->setWindowModality(Qt::NonModal);
    notice->setWindowTitle(title);
    notice->setIcon(QMessageBox::Warning);
    notice->setTextFormat(Qt::PlainText);
    notice->setText(title);
    notice->setInformativeText(explanation);
    for (QLabel* label : notice->findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    DialogReporter::NameForReaders(*notice, title, explanation);
    notice->addButton(LangConstants::kGeneral_OK(), QMessageBox::AcceptRole);
    myConnectionLostNotice = notice;
    // Once the student has read it, the window it belongs to comes to the front with the keyboard,
    // over the start window: Send Again is there. Without a window manager nothing else would
    // give the keyboard to a window as the notice goes; a window manager gives it to the window
    // under the notice and leaves the start window where it stands.
    connect(notice, &QDialog::finished, this, [this] {
        if (!isVisible())
            return;
        raise();
        WindowActivation::Activate(windowHandle());
    });
    // Over the window it belongs to, also over a start window that came back meanwhile, with the
    // keyboard, asked for in place of that start window, which asked for it as it showed.
    show();
    raise();
    notice->show();
    notice->raise();
    WindowActivation::Activate(notice->windowHandle());
}

void winTest::EndQuiz()
{
    StopPlacing();
    HasEndedQuiz = true;
    myQuizInfoBlock1->StopTimer();
    for (QuestionContainer* panel : std::as_const(myPanels))
        panel->StopMovies();
    if (!IsPreview)
        SaveEveryAnswer();
    if (IsPreview) {
        CloseQuiz();
        return;
    }
    // The word bank cannot change an answer any more.
    if (!myLstWordBank->isHidden())
        myLstWordBank->setEnabled(false);
    if (!SendTheResults())
        return;
    ShowResults();
    TakeKeyboardBack();
}

void winTest::ShowResults()
{
    if (!myTheQuiz->showStudentsResults) {
        CloseQuiz();
        return;
    }
    if (!myLstWordBank->isHidden())
        myLstWordBank->setEnabled(false);
    // The window is no longer introduced by the instructions, which the results page does not
    // show: a reader that meets it again hears its title, and the summary.
    setAccessibleDescription(QString());
    myIntroductionTold = false;
    // The controls that had the keyboard are hidden (Done, while the wait text shows) or disabled
    // (the answers, for the review): the keyboard would pass on to the next control standing, Stop
    // at the old page's end or the wait text's Done below the header, and the page would follow it
    // away from the score. The page itself takes the keyboard first, as when the test opened.
    KeyboardToPage();
    myScrollBar1->setValue(0);
    myQuizInfoBlock1->InitializeScore(*myTheStudent);
    // The scroll value is 0: window positions are page positions.
    int32_t q = WindowTop(myQuizInfoBlock1) + myQuizInfoBlock1->height();
    const bool visible = mySession && mySession->ResultsShown();

    myGradedPageShown = true;
    myPanelsShown = visible;
    myBtnStop->hide();
    // The panels of the test go (their answers were saved); the graded page makes its own.
    for (const int32_t index : myPanels.keys())
        ReleasePanel(index);
    if (myTheQuiz->onlyShowScore) {
        while (!myResourceContainers.isEmpty())
            delete myResourceContainers.takeLast();
        myColumn.Restart(q);
        update();
        myScrollBar1->setEnabled(visible);
        FinishGradedPage(q);
        SummarizeResults();
        KeyboardToSummary();
        return;
    }
    // The wait text stands below the score header however tall it grew, with its Done button
    // under it; while it shows, that button is the page's only Done (the page's own would stand
    // below the hidden panels, over or beside the wait text). A wait text wider than its line in
    // the desktop's font wraps and grows, and its Done button moves down with it.
    LabelFit::WrapAndGrow(myLblWait);
    SetWindowPosition(myLblWait, WindowLeft(myLblWait), std::max(WindowTop(myLblWait), q + 20));
    SetWindowPosition(
        myBtnWaitDone, WindowLeft(myBtnWaitDone), WindowTop(myLblWait) + myLblWait->height() + 20);
    myLblWait->setVisible(!visible);
    myBtnWaitDone->setVisible(!visible);
    myBtnDone->setVisible(visible);
    for (QWidget* panel : std::as_const(myResourceContainers)) {
        SetWindowPosition(panel, WindowLeft(panel), q);
        panel->setVisible(visible);
        q += panel->height();
    }
    myScrollBar1->setEnabled(visible);
    // A screen reader starts on the results with the score (or the wait text).
    SummarizeResults();
    KeyboardToSummary();
    myColumn.Restart(q);
    if (visible)
        StartReviews();
    else
        FinishGradedPage(q);
}

void winTest::StartReviews()
{
    // Every question's review is made and measured in page order, between turns of the event
    // loop, as the page was; the reviews near the view stay.
    myReviewing = true;
    QPointer<winTest> self(this);
    myLoader->Start(GradedPage_Run(), [self](const QString& reason) {
        if (self)
            self->LoaderFailed(reason);
    });
}

void winTest::DropReviews()
{
    if (myReviewing) {
        myLoader->Stop();
        myReviewing = false;
    }
    for (const int32_t index : myPanels.keys())
        ReleasePanel(index);
    myColumn.Restart(myColumn.Start());
    // The summary and the wait text stand at the page's top.
    myScrollBar1->setValue(0);
    FinishGradedPage(static_cast<int32_t>(myColumn.Start()));
}

CooperativeSteps winTest::GradedPage_Run()
{
    for (int32_t index = 0; index < myQuestionOrder.size(); ++index) {
        const std::shared_ptr<questionRecord> question = myTheQuiz->Questions.at(myQuestionOrder.at(index));
        // A review the run is stopped in the middle of (the teacher took the results back) goes
        // with the run.
        auto making = std::unique_ptr<QuestionContainer>(NewQuestionPanel(index));
        QuestionContainer* panel = making.get();
        co_await panel->InitializeSteps(index + 1, question, myTheStudent);
        panel->InitializeAnswer(*myTheStudent);
        making.release();
        myColumn.Append(panel->height());
        if (NearView(myColumn.Top(index), panel->height()))
            AdoptPanel(index, panel);
        else
            DiscardPanel(index, panel);
        SetGradedScrollRange(myColumn.Bottom());
        co_yield CooperativeSteps::Turn {};
    }
    myReviewing = false;
    FinishGradedPage(static_cast<int32_t>(std::min<int64_t>(myColumn.Bottom(), kLargestPageBottom)));
}

void winTest::SetGradedScrollRange(int64_t bottom)
{
    int64_t maximum = bottom - ContentHeight();
    if (myTheQuiz->hideDesktop)
        maximum += kFullScreenPageTop;
    myScrollBar1->setMaximum(static_cast<int32_t>(std::clamp<int64_t>(maximum, 0, kLargestPageBottom)));
}

void winTest::FinishGradedPage(int32_t q)
{
    if (mLastTop + 10 + myBtnDone->height() + 20 > kLastButtonBottom)
        SetWindowPosition(myBtnDone, kParkedLeft, WindowTop(myBtnDone));
    else
        SetWindowPosition(myBtnDone, WindowLeft(myBtnDone), q + 10 - mLastScrollValue);
    myBtnStop->hide();
    SetGradedScrollRange(static_cast<int64_t>(q) + 10 + myBtnDone->height() + 20);
}

void winTest::SetDoShowResults(bool visible)
{
    if (!myTheQuiz || !myTheQuiz->showStudentsResults || myTheQuiz->onlyShowScore)
        return;
    // While the student still answers the switch changes nothing; the session keeps it, and the
    // graded page starts in its latest state.
    if (!myGradedPageShown)
        return;
    // A button the switch hides would pass the keyboard on, and the page would follow it.
    const bool changes = myLblWait->isHidden() != visible;
    if (changes)
        KeyboardToPage();
    myLblWait->setVisible(!visible);
    myBtnWaitDone->setVisible(!visible);
    myBtnDone->setVisible(visible);
    myPanelsShown = visible;
    // The reviews hold the correct answers: they are made once the results may be shown, and go
    // when the teacher takes them back, so that nothing of them is there to be read meanwhile.
    if (changes) {
        if (visible)
            StartReviews();
        else
            DropReviews();
    }
    myScrollBar1->setEnabled(visible);
    // The summary says whether the answers show; the keyboard the page took goes back to it.
    SummarizeResults();
    if (changes && (isActiveWindow() ? QApplication::focusWidget() : focusWidget()) == this)
        KeyboardToSummary();
}

void winTest::TakeKeyboardBack()
{
    // The box or the sending window that had the keyboard closed while the window took none; no
    // window of the program has it now unless another box came up meanwhile.
    if (isVisible() && !isActiveWindow()) {
        const QWindow* focus = QGuiApplication::focusWindow();
        if (focus == nullptr || !focus->isVisible())
            activateWindow();
    }
}

void winTest::KeyboardToSummary()
{
    if (myQuizInfoBlock1->focusPolicy() != Qt::NoFocus)
        myQuizInfoBlock1->setFocus(Qt::OtherFocusReason);
}

void winTest::CloseQuiz()
{
    hide();
    emit HandedBack();
    CloseMyself();
}
