// Ending the session and sending the results: the failure paths, the results upload and sending
// again after a reconnection.
#include "session/ConnectionSocket.h"
#include "session/ResultsWriter.h"
#include "session/SessionWindows.h"
#include "util/PlaceholderText.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <utility>

// ---- Ending ----------------------------------------------------------------------------------------

void ConnectionSocket::ShowError(const QString& title, const QString& explanation, const QString& code)
{
    if (LostDuringTest()) {
        // The quiz goes on in its window: no box to answer, which would hold up the student's
        // clicks, but a notice in the window, once the windows have settled.
        myLostCode = code;
        if (myStatus == kFailed)
            TellLostDuringTest();
        return;
    }
    QString text = explanation;
    text.replace(QStringLiteral("%x"), PlaceholderText::ErrorCode(code));
    myWindows.MessageBox(title, text);
}

bool ConnectionSocket::LostDuringTest()
{
    return myIsReconnecting && mySendWaits == 0 && HoldsUnsentAnswers();
}

void ConnectionSocket::TellLostDuringTest()
{
    QString text = kConnectionSocket_ConnectionLostExplain();
    text.replace(QStringLiteral("%x"), PlaceholderText::ErrorCode(std::exchange(myLostCode, QString())));
    myWindows.TestWindowConnectionLost(kConnectionSocket_ConnectionLost(), text);
}

void ConnectionSocket::DoErrorAbort()
{
    // An upload under way reports its own failure (dropping the connection below may already make
    // it do so).
    const bool uploading = static_cast<bool>(rWriter);
    myStatus = kFailed;
    StopDecoding();
    abort();
    myWindows.ShowStartWindow();
    // Answers that did not go out are never closed away with the session: the test window stays
    // and can send them again.
    const bool keepTestWindow = HoldsUnsentAnswers();
    myWindows.CloseAllButStartWindow(keepTestWindow);
    if (!keepTestWindow) {
        EndForGood();
        return;
    }
    if (!uploading)
        myWindows.TestWindowResultsNotSent();
    if (!myLostCode.isNull())
        TellLostDuringTest();
}

void ConnectionSocket::DoCancelAbort()
{
    myWindows.ConnectingClose();
    myStatus = kCancelled;
    WriteLine(QStringLiteral("STOP:"));
    myCloseOnSendComplete = true;
    myWindows.ShowStartWindow();
    // A sign-in cancelled while the answers were being sent again leaves them in the test window,
    // where they can be sent once more.
    if (HoldsUnsentAnswers())
        myWindows.TestWindowResultsNotSent();
    else
        EndForGood();
}

// ---- Results upload --------------------------------------------------------------------------------

bool ConnectionSocket::SendResults()
{
    const Busy busy(*this);
    ++mySendWaits;
    ++ourSendsUnderWay;
    const auto endWait = qScopeGuard([self = QPointer<ConnectionSocket>(this)] {
        --ourSendsUnderWay;
        if (self)
            --self->mySendWaits;
    });
    if (CanResend())
        return ResendResults();
    QPointer<ConnectionSocket> self(this);
    // Done pressed while the lost connection is being made again: the upload waits for it.
    const bool reconnecting = myIsReconnecting && myStatus >= kConnecting && myStatus <= kDownloading;
    if (!reconnecting)
        myStatus = kSending;
    myDoneWritingResults = false;
    myWindows.SendProgressShow();
    if (reconnecting && !WaitForReconnection())
        return false;
    myStatus = kSending;
    myUploadTotal = 0;
    // Held here as well as in rWriter: the writer's own report releases rWriter while the writer
    // is still at work.
    auto writer = std::make_shared<ResultsWriter>(*this, theStudent, UncompressedFormat);
    rWriter = writer;
    writer->Start();

    // The caller waits in steps (kWaitStep) with the event loop running, never in a blocking sleep;
    // the flag is looked at only after a step, so the wait lasts at least one.
    QEventLoop wait;
    QTimer step;
    step.setInterval(myWaitStep);
    connect(&step, &QTimer::timeout, &wait, [&] {
        if (!self || myDoneWritingResults)
            wait.quit();
    });
    step.start();
    wait.exec();
    return self && myStatus == kStored;
}

bool ConnectionSocket::WaitForReconnection()
{
    QPointer<ConnectionSocket> self(this);
    QEventLoop wait;
    QTimer step;
    step.setInterval(myWaitStep);
    bool cancelled = false;
    connect(&step, &QTimer::timeout, &wait, [&] {
        if (!self || myStatus == kTaking || SessionEnded()) {
            wait.quit();
        } else if (myWindows.SendProgressIsCancel()) {
            cancelled = true;
            wait.quit();
        }
    });
    step.start();
    wait.exec();
    if (!self)
        return false;
    if (cancelled) {
        // The student gave up waiting: nothing went out, and the reconnection is dropped with the
        // upload it was for.
        abort();
        ClearReceiveState();
        WritingResultsFailed(
            QStringLiteral("Not all data sent") + QStringLiteral("\n") + QString::number(LastErrorCode()));
        return false;
    }
    // A reconnection that failed has been reported by the session's failure handling, which
    // closed the sending window and left the test window with the answers.
    if (myStatus != kTaking) {
        myDoneWritingResults = true;
        return false;
    }
    return true;
}

bool ConnectionSocket::CanResend() const
{
    return (myStatus == kFailed || myStatus == kCancelled) && theStudent && !myOverForGood && !myClosed;
}

bool ConnectionSocket::HoldsUnsentAnswers()
{
    return theStudent && myWindows.TestWindowHoldsUnsentAnswers();
}

bool ConnectionSocket::ResendResults()
{
    const Busy busy(*this);
    if (!CanResend())
        return false;
    BeginReconnection();
    Connect();
    return SendResults();
}

void ConnectionSocket::UploadAnnounced(int32_t blockSize)
{
    myUploadTotal = blockSize;
    myWindows.SendProgressSetMax(blockSize);
}

bool ConnectionSocket::UploadCancelled()
{
    return myWindows.SendProgressIsCancel();
}

void ConnectionSocket::WritingResultsFailed(const QString& reason)
{
    const Busy busy(*this);
    ShowError(kConnectionSocket_ErrorSendingResults(), kConnectionSocket_ErrorSendingResultsExplain(),
        QStringLiteral("WRITING ") + reason);
    rWriter.reset();
    myStatus = kFailed;
    myWindows.SendProgressClose();
    myDoneWritingResults = true;
    if (HoldsUnsentAnswers())
        myWindows.TestWindowResultsNotSent();
    else
        EndForGood();
}

void ConnectionSocket::WritingResultsSuccessful()
{
    rWriter.reset();
    myStatus = kStored;
    myWindows.SendProgressClose();
    myDoneWritingResults = true;
    // The answers went out: nothing is left to send again.
    EndForGood();
}
