// Reading the teacher's lines and blocks: the greeting, the quiz list, the sign-in answers, the
// quiz block and the switches that arrive during the test.
#include "platform/RuntimeException.h"
#include "quiz/Quiz.h"
#include "quiz/QuizBlockDecoder.h"
#include "session/ConnectionSocket.h"
#include "session/SessionWindows.h"
#include "streams/BlockLimits.h"
#include "students/studentRecord.h"
#include "util/Characters.h"
#include "util/LangConstants.h"
#include "util/PlaceholderText.h"
#include "util/Val.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <utility>

void ConnectionSocket::ClearReceiveState()
{
    StopDecoding();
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
            RefuseBlock();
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

bool ConnectionSocket::FeedArrivedBlock()
{
    if (!myBlockDecoder)
        return true;
    const qint64 arrived = std::min<qint64>(ReceivedBytes(), QuizStreamDownloadThreshold - myBlockFed);
    if (arrived > 0) {
        myBlockDecoder->Give(ReceivedView().first(arrived));
        // The decoder has them: the receive buffer holds none of the block, only its room for
        // the next bytes.
        DiscardBytes(arrived);
        myBlockFed += arrived;
    }
    // A step already on its way takes these bytes too: one turn of the event loop holds one step.
    if (myDecodeSteps.isActive())
        return true;
    return DecodeBlockStep();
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

    LoadQuiz(block, uncompressed, rawLength);
    // The lines after the block are read once the quiz is open: at once when it was decoded in
    // this step, after the last step otherwise.
    return myStatus != kTaking;
}

void ConnectionSocket::LoadQuiz(const QByteArray& block, bool uncompressed, int32_t rawLength)
{
    // The decoder has had the bytes that arrived before these last ones; without one (the block
    // came whole, or its sizes were refused) a new one reads the whole block. Whatever the block
    // holds, it ends as a loaded quiz or as the "could not be loaded" path: a damaged or lying
    // block is refused by the decoder, and nothing of it escapes.
    myBlockFed = 0;
    if (!myBlockDecoder) {
        try {
            myBlockDecoder = std::make_unique<QuizBlockDecoder>(block.size(), rawLength, !uncompressed);
        } catch (const RuntimeException& e) {
            FailDownload(e.Message());
            return;
        } catch (const std::exception& e) {
            FailDownload(QString::fromUtf8(e.what()));
            return;
        }
    }
    myBlockDecoder->GiveLast(block);
    myLoading = true;
    myWindows.ConnectingOpening();
    DecodeBlockStep();
}

bool ConnectionSocket::DecodeBlockStep()
{
    myDecodeSteps.stop();
    switch (myBlockDecoder->Work(
        QDeadlineTimer(kDecodeStep), myLoading ? myWindows.ConnectingProgressBar() : nullptr)) {
    case QuizBlockDecoder::Step::kNeedsBytes:
        return true;
    case QuizBlockDecoder::Step::kMore:
        myDecodeSteps.start();
        return true;
    case QuizBlockDecoder::Step::kFinished:
        break;
    }
    if (myLoading)
        return QuizDecoded();
    // Before its last byte: the block showed that it cannot be a quiz (damaged, larger than
    // announced, a record that cannot be applied). Nothing that still comes could change that.
    FailDownload(myBlockDecoder->FailureReason());
    return false;
}

void ConnectionSocket::ContinueDecoding()
{
    const Busy busy(*this);
    if (myClosed || !myBlockDecoder || SessionEnded())
        return;
    const bool loading = myLoading;
    if (!DecodeBlockStep() || myClosed)
        return;
    if (!loading) {
        if (!myIsReconnecting && myBlockDecoder)
            myWindows.TestArriving(*myBlockDecoder->TheQuiz());
        return;
    }
    // The quiz is open: the lines that came after the block are read now.
    if (myStatus == kTaking)
        Event_DataAvailable();
}

bool ConnectionSocket::QuizDecoded()
{
    myLoading = false;
    const std::unique_ptr<QuizBlockDecoder> decoder = std::move(myBlockDecoder);
    if (!decoder->Accepted()) {
        FailDownload(decoder->FailureReason());
        return false;
    }
    // Garbage that happens to decode (a block of zeros, a line of letters without end) holds
    // none of the records with which every quiz begins: it is refused rather than opened as an
    // empty test. A quiz without questions has them, and opens.
    if (!decoder->CarriesQuizHeader()) {
        FailDownload(
            QStringLiteral("the block holds no quiz: the records of its name and author are missing."));
        return false;
    }
    // A quiz the test window could not show without holding the student's windows is refused as
    // well.
    if (const QString problem = decoder->TheQuiz()->ShowingProblem(); !problem.isEmpty()) {
        FailDownload(problem);
        return false;
    }
    theQuiz = decoder->TheQuiz();
    theStudent = theQuiz->StudentCount() > 0 ? theQuiz->Student(1) : theQuiz->AddStudent();
    theStudent->Name = LoginInfo.Name;
    theStudent->TimeTaken = QDateTime::currentDateTime();
    myStatus = kTaking;
    WriteLine(QStringLiteral("OKAY:"));
    myWindows.ConnectingHide();
    myWindows.ShowTest(theQuiz, theStudent);
    myWindows.ConnectingClose();
    // A connection that failed while the block's last records were decoded fails now, with the
    // quiz open: the silent reconnection takes over as it does during the test.
    if (std::exchange(myErrorWhileLoading, false) && !myClosed)
        Event_Error();
    return true;
}

void ConnectionSocket::FailDownload(const QString& reason)
{
    StopDecoding();
    LogQuizNotLoaded(reason);
    RefuseBlock();
}

void ConnectionSocket::RefuseBlock()
{
    // The connection closes and the connecting window goes before the student is told: the
    // message waits for OK, and the teacher's connection must not wait with it. The message then
    // stands over the start window.
    const QString code = QString::number(LastErrorCode());
    if (!SessionEnded())
        DoErrorAbort();
    if (myOverForGood && !LostDuringTest()) {
        QString text = kConnectionSocket_ErrorConnectedExplain();
        text.replace(QStringLiteral("%x"), PlaceholderText::ErrorCode(code));
        myWindows.MessageBoxAfterEnd(kConnectionSocket_ErrorConnected(), text);
        return;
    }
    ShowError(kConnectionSocket_ErrorConnected(), kConnectionSocket_ErrorConnectedExplain(), code);
}

void ConnectionSocket::StopDecoding()
{
    myDecodeSteps.stop();
    myBlockDecoder.reset();
    myLoading = false;
    myErrorWhileLoading = false;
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
