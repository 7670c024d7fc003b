#include "session/ConnectionSocket.h"

#include "platform/RuntimeException.h"
#include "quiz/Quiz.h"
#include "quiz/QuizBlockDecoder.h"
#include "session/ResultsWriter.h"
#include "session/SessionRecords.h"
#include "session/SessionWindows.h"
#include "streams/BlockLimits.h"
#include "streams/Encryption.h"
#include "streams/SmartReadBuffer.h"
#include "students/studentRecord.h"
#include "util/Characters.h"
#include "util/LangConstants.h"
#include "util/LocalizedText.h"
#include "util/Settings.h"
#include "util/Val.h"

#include <QDateTime>
#include <QDebug>
#include <QEventLoop>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <utility>

// Every text that goes into a protocol line loses its CRs and LFs where it enters the session
// (Characters::WithoutLineEnds): one would end the line early at the server.

namespace {

QString SessionText(const char* name, const char* english)
{
    return LocalizedText::Lookup(
        QStringLiteral("ConnectionSocket.") + QLatin1String(name), QString::fromUtf8(english));
}

} // namespace

QString ConnectionSocket::kConnectionSocket_ErrorConnecting()
{
    return SessionText("kConnectionSocket_ErrorConnecting", "Error Connecting to Server");
}

QString ConnectionSocket::kConnectionSocket_ErrorConnectingExplain()
{
    return SessionText("kConnectionSocket_ErrorConnectingExplain",
        "Brelvox Pellidor was not able to contact the specified server. Please make sure the address is "
        "correct and that you are connected to the network. (Error code %x.)");
}

QString ConnectionSocket::kConnectionSocket_ErrorConnected()
{
    return SessionText("kConnectionSocket_ErrorConnected", "Error While Loading Quiz");
}

QString ConnectionSocket::kConnectionSocket_ErrorConnectedExplain()
{
    return SessionText("kConnectionSocket_ErrorConnectedExplain",
        "An error has occured while Brelvox Pellidor was attempting to start the quiz. Please try to "
        "connect again. (Error code: %x.)");
}

QString ConnectionSocket::kConnectionSocket_ErrorQuiz()
{
    return SessionText("kConnectionSocket_ErrorQuiz", "Error While Taking Quiz");
}

QString ConnectionSocket::kConnectionSocket_ErrorQuizExplain()
{
    return SessionText("kConnectionSocket_ErrorQuizExplain",
        "An unexpected network occured while taking the quiz. Brelvox Pellidor attempted to recover, but "
        "was unable to reconnect to the server. Please reconnect and try again. (Error code: %x.)");
}

QString ConnectionSocket::kConnectionSocket_ConnectionLost()
{
    return SessionText("kConnectionSocket_ConnectionLost", "Connection to the Teacher Lost");
}

QString ConnectionSocket::kConnectionSocket_ConnectionLostExplain()
{
    return SessionText("kConnectionSocket_ConnectionLostExplain",
        "The connection to your teacher's computer was lost during the quiz and could not be made again. "
        "Your answers are kept in the quiz window: keep answering, then press Done to send them. (Error "
        "code: %x.)");
}

QString ConnectionSocket::kConnectionSocket_ErrorSendingResults()
{
    return SessionText("kConnectionSocket_ErrorSendingResults", "Error While Sending Results");
}

QString ConnectionSocket::kConnectionSocket_ErrorSendingResultsExplain()
{
    return SessionText("kConnectionSocket_ErrorSendingResultsExplain",
        "An error occured while sending your results to the server. Your results may not have been "
        "stored. Check with the instructor to make sure your results were successfully stored. (Error "
        "code: %x.)");
}

QString ConnectionSocket::kConnectionSocket_AlreadyTook()
{
    return SessionText(
        "kConnectionSocket_AlreadyTook", "A student with that name has already taken the assessment.");
}

QString ConnectionSocket::kConnectionSocket_AlreadyTookExplain()
{
    return SessionText("kConnectionSocket_AlreadyTookExplain", "Try again with a different name.");
}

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
    FillBuffer();
    if (QuizStreamDownloadThreshold >= 1 && BlockBytesArrived() < QuizStreamDownloadThreshold) {
        FeedArrivedBlock();
        if (!myIsReconnecting)
            myWindows.ConnectingDownloadProgress(static_cast<int32_t>(BlockBytesArrived()));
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

void ConnectionSocket::BytesWritten(qint64 bytes)
{
    if (myClosed)
        return;
    const qint64 left = bytesToWrite();
    Event_SendProgress(bytes, left);
    if (left == 0)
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
    if (myCloseOnSendComplete)
        disconnectFromHost();
    if (myStatus == kSending) {
        myStatus = kStored;
        rWriter.reset();
        myWindows.SendProgressClose();
    }
}

void ConnectionSocket::Event_Error()
{
    const Busy busy(*this);
    if (myClosed)
        return;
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

void ConnectionSocket::ClearReceiveState()
{
    myBlockDecoder.reset();
    myBlockFed = 0;
    ClearReceived();
    QuizStreamDownloadThreshold = 0;
    QuizStreamUncompressedLength = 0;
    QuizStreamFlags.clear();
}

// ---- Reading --------------------------------------------------------------------------------------

ConnectionSocket::Message ConnectionSocket::ReadMessage()
{
    const QString line = ReadLine(false);
    // The fifth character is the separator and is never looked at.
    return Message { line.left(4).toUpper(), line.mid(5) };
}

bool ConnectionSocket::DoRead()
{
    switch (myStatus) {
    case kGreeting:
        return DoRead1();
    case kSigningIn:
        return DoRead2();
    case kDownloading:
        return DoRead3();
    case kTaking:
        return DoRead4();
    case kSending:
    case kStored:
        return DoRead56();
    default:
        return false;
    }
}

bool ConnectionSocket::DoRead1()
{
    const Message m = ReadMessage();
    if (m.code == QLatin1String("VKSV")) {
        ServerVersion = ValInt32(QStringView(m.argument));
        if (myIsReconnecting)
            WriteLine(QStringLiteral("RECO:"));
        else
            myWindows.ConnectingConnected();
        return false;
    }
    if (m.code == QLatin1String("QIZS")) {
        if (myQuizID.isEmpty()) {
            myQuizID = Characters::WithoutLineEnds(myWindows.SelectQuiz(m.argument.split(QLatin1Char(','))));
            if (SessionEnded())
                return true;
            if (myQuizID.isEmpty()) {
                DoCancelAbort();
                return true;
            }
        }
        WriteLine(QStringLiteral("REQZ:") + Characters::WithoutLineEnds(myQuizID) + QStringLiteral(",0"));
        return false;
    }

    // The sign-in rules. Where they call for it, the student is asked for his or her identity.
    auto ask = [this] {
        if (GetStudentName()) {
            myStatus = kSigningIn;
            return false;
        }
        if (!SessionEnded())
            DoCancelAbort();
        return true;
    };
    if (m.code == QLatin1String("QMDE")) {
        LoginInfo.NameMode = ValInt32(QStringView(m.argument));
        if (LoginInfo.NameMode == 1)
            return ask();
        if (LoginInfo.NameMode == 3)
            myStatus = kSigningIn;
        return false;
    }
    if (m.code == QLatin1String("STLI")) {
        if (LoginInfo.NameMode != 2)
            return false;
        const QStringList entries = m.argument.split(QLatin1Char(','));
        LoginInfo.ListOfStudentNames.clear();
        LoginInfo.ListHasPassword.clear();
        for (const QString& entry : entries) {
            LoginInfo.ListOfStudentNames.append(entry.section(QLatin1Char(';'), 0, 0));
            LoginInfo.ListHasPassword.append(entry.section(QLatin1Char(';'), 1, 1) == QLatin1String("1"));
        }
        return ask();
    }
    if (m.code == QLatin1String("LDAP")) {
        if (LoginInfo.NameMode != 4)
            return false;
        const QStringList fields = m.argument.split(QLatin1Char(','));
        LoginInfo.LDAPNameMode = ValInt32(QStringView(fields.at(0)));
        LoginInfo.LDAPRequiresAuthentication = fields.value(1) == QLatin1String("1");
        if (LoginInfo.LDAPNameMode == 1)
            return ask();
        return false;
    }
    if (m.code == QLatin1String("LDPL")) {
        if (LoginInfo.NameMode != 4)
            return false;
        const QStringList entries = m.argument.split(QLatin1Char(','));
        LoginInfo.ListOfStudentNames.clear();
        LoginInfo.ListOfLdapDns.clear();
        for (const QString& entry : entries) {
            LoginInfo.ListOfStudentNames.append(entry.section(QLatin1Char(';'), 0, 0));
            LoginInfo.ListOfLdapDns.append(entry.section(QLatin1Char(';'), 1, 1));
        }
        return ask();
    }
    return false;
}

bool ConnectionSocket::DoRead2()
{
    const Message m = ReadMessage();
    if (m.code == QLatin1String("DSHO")) {
        SetResultsVisibility(m.argument == QLatin1String("1"));
        return false;
    }
    if (m.code == QLatin1String("QSTR")) {
        if (!AnnounceBlock(m.argument)) {
            LogQuizNotLoaded(QStringLiteral("the block's announced sizes are not sane (\"%1\").")
                                 .arg(m.argument.left(80)));
            ShowError(kConnectionSocket_ErrorConnected(), kConnectionSocket_ErrorConnectedExplain(),
                QString::number(LastErrorCode()));
            if (!SessionEnded())
                DoErrorAbort();
            return true;
        }
        // The quiz is decoded while it arrives, unless it will be passed over (see DoRead3).
        myBlockDecoder.reset();
        myBlockFed = 0;
        if (!(myIsReconnecting && theStudent)) {
            const bool uncompressed = QuizStreamFlags.contains(QStringLiteral("nogzip"), Qt::CaseInsensitive);
            try {
                myBlockDecoder = std::make_unique<QuizBlockDecoder>(
                    QuizStreamDownloadThreshold, QuizStreamUncompressedLength, !uncompressed);
            } catch (const std::exception&) {
                // Sizes the checks above let through: the whole block is read at its end and
                // tells what is wrong there.
                myBlockDecoder.reset();
            }
        }
        // A block that is read only at its end arrives whole, into room made for it at once.
        if (!myBlockDecoder)
            ReserveBytes(QuizStreamDownloadThreshold);
        if (!myIsReconnecting)
            myWindows.ConnectingDownloading(QuizStreamDownloadThreshold);
        myStatus = kDownloading;
        return false;
    }
    if (m.code == QLatin1String("RCOK")) {
        WriteLine(QStringLiteral("OKAY:"));
        myStatus = kTaking;
        return false;
    }
    if (m.code == QLatin1String("ERRR")) {
        // The windows close first, so the message stands over the start window.
        DoErrorAbort();
        ShowError(kConnectionSocket_ErrorConnected(), kConnectionSocket_ErrorConnectedExplain(), m.argument);
        return true;
    }
    if (m.code == QLatin1String("STNA")) {
        LoginInfo.Name = Characters::WithoutLineEnds(m.argument);
        return false;
    }
    if (m.code == QLatin1String("PSIN"))
        return AskAgain(
            LangConstants::kDialogs_IncorrectPassword(), LangConstants::kDialogs_IncorrectPasswordExplain());
    if (m.code == QLatin1String("ALRE") || m.code == QLatin1String("NOTF")) {
        if (myIsReconnecting) {
            ShowError(kConnectionSocket_ErrorQuiz(), kConnectionSocket_ErrorQuizExplain(), m.code);
            if (!SessionEnded())
                DoErrorAbort();
            return false;
        }
        if (m.code == QLatin1String("ALRE")) {
            QString title = kConnectionSocket_AlreadyTook();
            title.replace(QStringLiteral("%x"), LoginInfo.Name);
            return AskAgain(title, kConnectionSocket_AlreadyTookExplain());
        }
        return AskAgain(LangConstants::kChooseName_LDAPLoginFailed(),
            LangConstants::kChooseName_LDAPLoginFailedExplain());
    }
    return false;
}

bool ConnectionSocket::AnnounceBlock(const QString& argument)
{
    const QStringList fields = argument.split(QLatin1Char(','));
    const double size = Val(QStringView(fields.at(0)));
    const double rawSize = Val(QStringView(fields.value(1)));
    QuizStreamFlags.append(fields.mid(2));
    const bool uncompressed = QuizStreamFlags.contains(QStringLiteral("nogzip"), Qt::CaseInsensitive);

    // Checked before anything is allocated: a block must have a size, within the cap, and a
    // compressed block cannot expand beyond what zlib can produce.
    bool sane = size >= 1 && size <= BlockLimits::kMaxBlockSize;
    if (sane && !uncompressed)
        sane = rawSize >= 1 && rawSize <= BlockLimits::kMaxBlockSize
            && rawSize <= size * BlockLimits::kMaxExpansion;
    if (!sane) {
        QuizStreamFlags.clear();
        return false;
    }
    QuizStreamDownloadThreshold = ToInt32(size);
    QuizStreamUncompressedLength = ToInt32(rawSize);
    return true;
}

void ConnectionSocket::FeedArrivedBlock()
{
    if (!myBlockDecoder)
        return;
    const qint64 arrived = std::min<qint64>(ReceivedBytes(), QuizStreamDownloadThreshold - myBlockFed);
    if (arrived > 0) {
        myBlockDecoder->Receive(ReceivedView().first(arrived));
        // The decoder has them: the receive buffer holds none of the block, only its room for
        // the next bytes.
        DiscardBytes(arrived);
        myBlockFed += arrived;
    }
}

bool ConnectionSocket::DoRead3()
{
    if (BlockBytesArrived() < QuizStreamDownloadThreshold) {
        FeedArrivedBlock();
        return true;
    }
    // What the decoder has not had yet: the whole block when there is none.
    const QByteArray block = TakeBytes(QuizStreamDownloadThreshold - myBlockFed);
    const bool uncompressed = QuizStreamFlags.contains(QStringLiteral("nogzip"), Qt::CaseInsensitive);
    const int32_t rawLength = QuizStreamUncompressedLength;
    QuizStreamDownloadThreshold = 0;
    QuizStreamUncompressedLength = 0;
    QuizStreamFlags.clear();

    // A server that answers a reconnection with the quiz instead of "RCOK": the test window goes
    // on with the quiz and the record it holds, whose answers a fresh copy would throw away.
    if (myIsReconnecting && theStudent) {
        myStatus = kTaking;
        WriteLine(QStringLiteral("OKAY:"));
        return false;
    }
    if (uncompressed)
        UncompressedFormat = true;

    if (!LoadQuiz(block, uncompressed, rawLength)) {
        ShowError(kConnectionSocket_ErrorConnected(), kConnectionSocket_ErrorConnectedExplain(),
            QString::number(LastErrorCode()));
        if (!SessionEnded())
            DoErrorAbort();
        return true;
    }
    myStatus = kTaking;
    WriteLine(QStringLiteral("OKAY:"));
    myWindows.ConnectingHide();
    myWindows.ShowTest(theQuiz, theStudent);
    myWindows.ConnectingClose();
    return false;
}

bool ConnectionSocket::LoadQuiz(const QByteArray& block, bool uncompressed, int32_t rawLength)
{
    // The decoder has had the bytes that arrived before these last ones; without one (the block
    // came whole, or its sizes were refused) a new one reads the whole block.
    std::unique_ptr<QuizBlockDecoder> decoder = std::move(myBlockDecoder);
    myBlockFed = 0;
    // Whatever the block holds, it ends as a loaded quiz or as the "could not be loaded" path:
    // a damaged or lying block raises in the decoder, and nothing of it escapes.
    try {
        if (!decoder)
            decoder = std::make_unique<QuizBlockDecoder>(block.size(), rawLength, !uncompressed);
        decoder->Complete(block);
        theQuiz = decoder->TheQuiz();
        myWindows.ConnectingOpening();
        if (!decoder->Decode(myWindows.ConnectingProgressBar())) {
            LogQuizNotLoaded(theQuiz->ReadErrorMessage());
            return false;
        }
        theStudent = theQuiz->StudentCount() > 0 ? theQuiz->Student(1) : theQuiz->AddStudent();
        theStudent->Name = LoginInfo.Name;
        theStudent->TimeTaken = QDateTime::currentDateTime();
        return true;
    } catch (const RuntimeException& e) {
        LogQuizNotLoaded(e.Message());
        return false;
    } catch (const std::exception& e) {
        LogQuizNotLoaded(QString::fromUtf8(e.what()));
        return false;
    }
}

void ConnectionSocket::LogQuizNotLoaded(const QString& reason)
{
    // The student sees the message that the quiz could not be started; why is for whoever looks
    // into it afterwards.
    qWarning().noquote() << QStringLiteral("Brelvox Pellidor: the quiz from %1 could not be loaded: %2")
                                .arg(myAddress, reason);
}

bool ConnectionSocket::DoRead4()
{
    const Message m = ReadMessage();
    if (m.code == QLatin1String("DSHO"))
        SetResultsVisibility(m.argument == QLatin1String("1"));
    return false;
}

bool ConnectionSocket::DoRead56()
{
    return DoRead4();
}

void ConnectionSocket::SetResultsVisibility(bool visible)
{
    myWindows.SetTestWindowsShowResults(visible);
    myResultsCurrentlyVisible = visible;
}

// ---- Sign-in ---------------------------------------------------------------------------------------

bool ConnectionSocket::GetStudentName()
{
    QString email;
    QString identity;
    switch (LoginInfo.NameMode) {
    case 1:
        if (LoginInfo.Name.isEmpty()) {
            LoginInfo.Name = Characters::WithoutLineEnds(myWindows.RequestName(email));
            email = Characters::WithoutLineEnds(email);
            if (SessionEnded() || LoginInfo.Name.isEmpty())
                return false;
        }
        identity = LoginInfo.Name;
        break;
    case 2:
        if (LoginInfo.Name.isEmpty()) {
            const QString answer = myWindows.RequestNameList(LoginInfo);
            if (SessionEnded() || answer.isEmpty())
                return false;
            LoginInfo.Name = Characters::WithoutLineEnds(answer.section(QLatin1Char(';'), 0, 0));
            // The name cannot hold a ";"; the password can, and keeps every one of them.
            LoginInfo.Password = Characters::WithoutLineEnds(answer.section(QLatin1Char(';'), 1));
        }
        identity = LoginInfo.Name;
        if (!LoginInfo.Password.isEmpty())
            identity += QLatin1Char(';') + LoginInfo.Password;
        break;
    case 4:
        // Older servers cannot take a directory identity, which must not travel in plain.
        if (ServerVersion < 7)
            return false;
        if (LoginInfo.LDAPUserID.isEmpty()) {
            QString user;
            QString password;
            const bool ok = LoginInfo.LDAPNameMode == 0
                ? myWindows.RequestNameLDAPList(LoginInfo, user, password)
                : myWindows.RequestNameLDAPPrompt(LoginInfo.LDAPRequiresAuthentication, user, password);
            if (SessionEnded() || !ok)
                return false;
            LoginInfo.LDAPUserID = Characters::WithoutLineEnds(user);
            LoginInfo.Password = Characters::WithoutLineEnds(password);
        }
        identity = LoginInfo.LDAPUserID;
        if (LoginInfo.LDAPRequiresAuthentication)
            identity += QLatin1Char(';') + LoginInfo.Password;
        break;
    default:
        break;
    }

    if (ServerVersion < 7) {
        WriteLine(QStringLiteral("STNA:") + identity);
    } else {
        WriteLine(QStringLiteral("STNE:") + Encryption::Encrypt(identity));
        if (!email.isEmpty())
            WriteLine(QStringLiteral("STEM:") + Encryption::Encrypt(email));
    }
    return true;
}

bool ConnectionSocket::AskAgain(const QString& title, const QString& explanation)
{
    myWindows.MessageBox(title, explanation);
    if (SessionEnded())
        return true;
    LoginInfo.Reset();
    if (GetStudentName())
        return false;
    if (!SessionEnded())
        DoCancelAbort();
    return true;
}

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
    text.replace(QStringLiteral("%x"), code);
    myWindows.MessageBox(title, text);
}

bool ConnectionSocket::LostDuringTest()
{
    return myIsReconnecting && mySendWaits == 0 && HoldsUnsentAnswers();
}

void ConnectionSocket::TellLostDuringTest()
{
    QString text = kConnectionSocket_ConnectionLostExplain();
    text.replace(QStringLiteral("%x"), std::exchange(myLostCode, QString()));
    myWindows.TestWindowConnectionLost(kConnectionSocket_ConnectionLost(), text);
}

void ConnectionSocket::DoErrorAbort()
{
    // An upload under way reports its own failure (dropping the connection below may already make
    // it do so).
    const bool uploading = static_cast<bool>(rWriter);
    myStatus = kFailed;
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
    const auto endWait = qScopeGuard([self = QPointer<ConnectionSocket>(this)] {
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
    // Held here as well as in rWriter: the send-complete event may release rWriter before the
    // writer has made its report.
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
