// Every text that goes into a protocol line loses its CRs and LFs where it enters the session
// (Characters::WithoutLineEnds): one would end the line early at the server.
#include "session/ConnectionSocket.h"

#include "platform/SocketAcknowledgements.h"
#include "quiz/QuizBlockDecoder.h"
#include "session/SessionWindows.h"
#include "util/Settings.h"

#include <QPointer>
#include <QTimer>
#include <utility>

ConnectionSocket::ConnectionSocket(SessionWindows& windows, QObject* parent)
    : MsgSocket(parent)
    , myPort(DefaultPort())
    , myWindows(windows)
{
    ConnectEvents();
}

ConnectionSocket::ConnectionSocket(std::unique_ptr<SessionWindows> windows, QObject* parent)
    : MsgSocket(parent)
    , myPort(DefaultPort())
    , myOwnWindows(std::move(windows))
    , myWindows(*myOwnWindows)
{
    ConnectEvents();
}

void ConnectionSocket::ConnectEvents()
{
    connect(this, &QAbstractSocket::connected, this, &ConnectionSocket::Event_Connected);
    connect(this, &QIODevice::readyRead, this, &ConnectionSocket::Event_DataAvailable);
    connect(this, &QIODevice::bytesWritten, this, &ConnectionSocket::BytesWritten);
    connect(this, &QAbstractSocket::errorOccurred, this, [this] { Event_Error(); });
    myDecodeSteps.setSingleShot(true);
    myDecodeSteps.setInterval(0);
    connect(&myDecodeSteps, &QTimer::timeout, this, &ConnectionSocket::ContinueDecoding);
}

ConnectionSocket::~ConnectionSocket()
{
    // The socket's own destruction drops a live connection: nothing it reports then may reach the
    // session, whose members are gone by that time.
    myClosed = true;
    QObject::disconnect(this, nullptr, this, nullptr);
    abort();
    EndForGood();
}

ConnectionSocket::Busy::Busy(ConnectionSocket& session)
    : mySession(&session)
{
    ++session.myBusy;
}

ConnectionSocket::Busy::~Busy()
{
    if (mySession && --mySession->myBusy == 0 && mySession->myDisposed)
        mySession->DeleteWhenIdle();
}

quint16 ConnectionSocket::DefaultPort()
{
    return Settings::Port(
        "PELLIDOR_SESSION_PORT", QStringLiteral("Session/Port"), Settings::kDefaultSessionPort);
}

void ConnectionSocket::Connect()
{
    connectToHost(myAddress, myPort);
}

void ConnectionSocket::Close()
{
    // Qt's close() would wait for a connection being made; the student has left the session, so
    // it is dropped at once, and whatever the socket still reports is ignored from here on.
    myClosed = true;
    abort();
    ClearReceiveState();
    EndForGood();
}

void ConnectionSocket::TestWindowClosed()
{
    EndForGood();
    if (myClosed)
        return;
    // Nothing is left for the session to do: what was written (the results, "STOP:") goes out,
    // then the connection closes, and nothing it reports afterwards acts.
    myClosed = true;
    disconnectFromHost();
}

void ConnectionSocket::SendStop()
{
    if (!myClosed)
        WriteLine(QStringLiteral("STOP:"));
}

void ConnectionSocket::Dispose()
{
    if (myDisposed)
        return;
    myDisposed = true;
    EndForGood();
    myClosed = true;
    if (state() != QAbstractSocket::UnconnectedState && bytesToWrite() > 0) {
        connect(this, &QAbstractSocket::disconnected, this, &ConnectionSocket::DeleteWhenIdle);
        disconnectFromHost();
    } else {
        abort();
    }
    DeleteWhenIdle();
}

void ConnectionSocket::DeleteWhenIdle()
{
    // Deleted later, never in the middle of a handler: the outermost one calls again when it ends.
    if (myBusy == 0 && state() == QAbstractSocket::UnconnectedState)
        deleteLater();
}

void ConnectionSocket::EndForGood()
{
    myOverForGood = true;
    LoginInfo.Password.clear();
    LoginInfo.LDAPUserID.clear();
}

// ---- Socket events ----------------------------------------------------------------------------

void ConnectionSocket::Event_Connected()
{
    // Only a session that is connecting takes a connection: one that completes after the session
    // has ended (an upload failed while it was connecting again, Cancel) is dropped unused.
    if (myStatus != kConnecting || myClosed) {
        abort();
        return;
    }
    myStatus = kGreeting;
    WriteLine(QStringLiteral("PLDR:") + QString::number(kProtocolVersion));
}

void ConnectionSocket::Event_DataAvailable()
{
    const Busy busy(*this);
    // One read loop at a time: data that arrives while a modal window of this loop is open is
    // taken by the loop itself once the window has returned.
    if (myInReadLoop || myClosed)
        return;
    // The lines after the quiz block are read once the quiz is open (ContinueDecoding).
    if (myLoading)
        return;
    FillBuffer();
    // While a block arrives, what arrived is acknowledged at once: a server that holds its last
    // bytes back until then would otherwise wait for the kernel's delayed acknowledgement.
    if (QuizStreamDownloadThreshold >= 1)
        SocketAcknowledgements::AcknowledgeAtOnce(socketDescriptor());
    if (QuizStreamDownloadThreshold >= 1 && BlockBytesArrived() < QuizStreamDownloadThreshold) {
        if (!FeedArrivedBlock())
            return;
        if (!myIsReconnecting) {
            myWindows.ConnectingDownloadProgress(static_cast<int32_t>(BlockBytesArrived()));
            if (myBlockDecoder)
                myWindows.TestArriving(*myBlockDecoder->TheQuiz());
        }
        return;
    }
    if (QuizStreamDownloadThreshold == 0 && !HasLine()) {
        if (LineTooLong())
            LineTooLongError();
        return;
    }

    QPointer<ConnectionSocket> self(this);
    myInReadLoop = true;
    bool tooLong = false;
    for (;;) {
        const bool stop = DoRead();
        if (!self)
            return;
        FillBuffer();
        // A status without a reader (connecting again, ended) would leave the line where it is.
        if (stop || myStatus == kConnecting || SessionEnded())
            break;
        if (QuizStreamDownloadThreshold == 0 && !HasLine()) {
            tooLong = LineTooLong();
            break;
        }
    }
    myInReadLoop = false;
    if (tooLong)
        LineTooLongError();
}

void ConnectionSocket::BytesWritten(qint64 /*bytes*/)
{
    if (myClosed)
        return;
    if (bytesToWrite() == 0)
        Event_SendComplete(false);
}

bool ConnectionSocket::Event_SendProgress(qint64 /*bytesSent*/, qint64 bytesLeft)
{
    // Bytes sent before the upload announced its size (a "STOP:" line) have no total to be a
    // part of.
    if (myStatus == kSending && myUploadTotal > 0)
        myWindows.SendProgressSet(static_cast<int32_t>(std::min<qint64>(bytesLeft, myUploadTotal)));
    return false;
}

void ConnectionSocket::Event_SendComplete(bool /*userAborted*/)
{
    // Only the end of what was written: bytes in the kernel's hands have not reached the teacher
    // yet. The upload's end is the results writer's to report, once they have been acknowledged.
    if (myCloseOnSendComplete)
        disconnectFromHost();
}

void ConnectionSocket::Event_Error()
{
    const Busy busy(*this);
    if (myClosed)
        return;
    if (myLoading) {
        // The block is all in: the quiz opens first, and the error is taken as it comes then.
        myErrorWhileLoading = true;
        return;
    }
    // Nothing more of a block on its way is decoded, not even while the message is shown.
    if (myStatus == kDownloading)
        StopDecoding();
    const QString code = QString::number(LastErrorCode());
    switch (myStatus) {
    case kConnecting:
        ShowError(kConnectionSocket_ErrorConnecting(), kConnectionSocket_ErrorConnectingExplain(), code);
        DoErrorAbort();
        break;
    case kGreeting:
    case kSigningIn:
    case kDownloading:
        ShowError(kConnectionSocket_ErrorConnected(), kConnectionSocket_ErrorConnectedExplain(), code);
        DoErrorAbort();
        break;
    case kTaking:
        if (!myIsReconnecting) {
            // The one silent reconnection.
            BeginReconnection();
            // Qt finishes its own work on the failed socket after this handler; the new
            // connection starts from the event loop.
            QPointer<ConnectionSocket> self(this);
            QTimer::singleShot(0, this, [self] {
                if (self && self->myStatus == kConnecting && !self->myClosed)
                    self->Connect();
            });
        } else {
            ShowError(kConnectionSocket_ErrorQuiz(), kConnectionSocket_ErrorQuizExplain(), code);
            DoErrorAbort();
        }
        break;
    case kSending:
        ShowError(
            kConnectionSocket_ErrorSendingResults(), kConnectionSocket_ErrorSendingResultsExplain(), code);
        DoErrorAbort();
        break;
    default:
        break;
    }
}

void ConnectionSocket::BeginReconnection()
{
    // From a clean state: nothing of the lost connection (buffered bytes, a half-announced block,
    // its error, a cancelled sign-in's wish to disconnect) carries over.
    myIsReconnecting = true;
    myStatus = kConnecting;
    myCloseOnSendComplete = false;
    abort();
    ClearReceiveState();
    SetLastErrorCode(0);
}

void ConnectionSocket::LineTooLongError()
{
    // A peer that sends a line without end is handled like a broken connection.
    SetLastErrorCode(kLineTooLongError);
    abort();
    ClearReceiveState();
    Event_Error();
}
