#pragma once

#include "session/LoginInformation.h"
#include "session/MsgSocket.h"
#include "util/LocalizedText.h"
#include "util/Settings.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <memory>

class Quiz;
class QuizBlockDecoder;
class ResultsWriter;
class SessionWindows;
class studentRecord;

// One quiz session with a teacher's quiz server, from the connection to the end of the quiz:
// the greeting, the quiz choice, the sign-in, the download of the quiz, the results upload and
// the one automatic reconnection while the quiz is taken. It is driven by the socket's events
// alone; its status decides which handler reads each received line. It reaches the windows
// only through SessionWindows. Delete it with deleteLater: its handlers run modal windows.
class ConnectionSocket : public MsgSocket
{
    Q_OBJECT

public:
    static constexpr int32_t kProtocolVersion = 12;

    // Where the session stands. The numbers are the ones the windows have always compared the
    // status with: the session moves up from kConnecting to kStored, and the two ends by failure
    // are below zero.
    enum SessionStatus : int32_t
    {
        // Connecting to the server: at the start and while the lost connection is made again.
        kConnecting = 0,
        // Connected: the greeting, the quiz choice and the sign-in rules.
        kGreeting = 1,
        // The identity is sent, or none is needed: waiting for the quiz.
        kSigningIn = 2,
        // Receiving the quiz block.
        kDownloading = 3,
        // The quiz is being taken.
        kTaking = 4,
        // The results are being sent.
        kSending = 5,
        // The results were sent and stored.
        kStored = 6,
        // Ended by an error.
        kFailed = -1,
        // Cancelled by the student.
        kCancelled = -2,
    };

    // A session that drives the windows given, which must outlive it.
    explicit ConnectionSocket(SessionWindows& windows, QObject* parent = nullptr);
    // A session that owns its windows: they go with it.
    explicit ConnectionSocket(std::unique_ptr<SessionWindows> windows, QObject* parent = nullptr);
    ~ConnectionSocket() override;

    // The session port of the settings (Settings::kDefaultSessionPort unless PELLIDOR_SESSION_PORT
    // or the settings file says otherwise); a new session starts with it.
    static quint16 DefaultPort();

    // Connects to Address and Port (the connecting window's timer calls it).
    void Connect();
    // The connecting window's Cancel: drops the connection at once, even while it is still being
    // made, and sends nothing; the status stays as it is and no message is shown. Every later
    // event of the socket (a late connection, an error, data) does nothing, and the sign-in
    // secrets are forgotten.
    void Close();

    // The server and the quiz to ask for (empty: the student chooses from the server's list); set
    // before Connect. A new session has the session port of the settings.
    const QString& Address() const { return myAddress; }
    void SetAddress(const QString& address) { myAddress = address; }
    quint16 Port() const { return myPort; }
    void SetPort(quint16 port) { myPort = port; }
    const QString& QuizID() const { return myQuizID; }
    void SetQuizID(const QString& quizID) { myQuizID = quizID; }

    // Where the session stands, whether it is the silent reconnection's (or a resend's) new
    // connection, the teacher's switch of the graded answers as last received, and whether the
    // last upload has ended (sent or not).
    SessionStatus Status() const { return myStatus; }
    bool IsReconnecting() const { return myIsReconnecting; }
    bool ResultsCurrentlyVisible() const { return myResultsCurrentlyVisible; }
    bool DoneWritingResults() const { return myDoneWritingResults; }

    // The student stopped the quiz: the server is told ("STOP:") before the results go.
    void SendStop();
    // The owner has let the session go: it ends as the test window's close ends it, the
    // connection is dropped (let go gracefully while something written has still to go out), and
    // nothing the socket reports afterwards acts. The session then deletes itself (and the windows
    // it owns) once none of its handlers is running: they run modal windows and event loops.
    void Dispose();

    // Uploads the student's record and returns when the upload has ended (the event loop runs
    // meanwhile, in 250 ms steps); true when the results were sent. While the lost connection is
    // being made again it first waits for that to end; after a failure that left the test window
    // holding the answers it sends them again as ResendResults does.
    bool SendResults();
    // The quiz block is decoded in steps of about this long, between which the event loop turns:
    // whatever the block holds, the windows keep answering the student (Cancel above all).
    static constexpr std::chrono::milliseconds kDecodeStep { 20 };
    // The step of SendResults' waits: 250 ms. A test sets a short one, so that a wait lasts about
    // as long as what it waits for.
    static constexpr std::chrono::milliseconds kWaitStep { 250 };
    void SetWaitStep(std::chrono::milliseconds step) { myWaitStep = step; }
    // Sends the results again after a failure that left the test window holding them (a failed
    // upload, a second lost connection, a reconnection that failed): a new connection to the same
    // server, signed in again with the stored quiz and identity and no window, as the silent
    // reconnection does, then the upload. Returns when it has ended; true when the results went
    // out. A retry that fails is reported as the first failure was and can be tried again. False
    // at once when there is nothing to send again.
    bool ResendResults();
    // The student closed the test window: the answers it held go with it, and so do the sign-in
    // secrets that were kept for sending them again; the connection is let go once what was
    // written has gone out.
    void TestWindowClosed();
    // The results writer's reports. UploadAnnounced: the block about to be sent has this many
    // bytes, the sending window's maximum and what the send progress counts down from.
    // UploadCancelled: whether the student pressed the sending window's Cancel.
    void UploadAnnounced(int32_t blockSize);
    bool UploadCancelled();
    void WritingResultsFailed(const QString& reason);
    void WritingResultsSuccessful();

    // Whether some session is sending results now (from Done or Stop until the upload has
    // ended): the teacher's machine has not yet acknowledged all of them.
    static bool ResultsGoingOut() { return ourSendsUnderWay > 0; }

    // The socket's events. Event_SendProgress: the results writer's count of the block's bytes
    // the teacher's machine has acknowledged and of those it has not.
    void Event_Connected();
    void Event_DataAvailable();
    bool Event_SendProgress(qint64 bytesSent, qint64 bytesLeft);
    void Event_SendComplete(bool userAborted);
    void Event_Error();

    // The session's texts (titles and explanations of its messages).
    static const LocalizedText::Text kConnectionSocket_ErrorConnecting;
    static const LocalizedText::Text kConnectionSocket_ErrorConnectingExplain;
    static const LocalizedText::Text kConnectionSocket_ErrorConnected;
    static const LocalizedText::Text kConnectionSocket_ErrorConnectedExplain;
    static const LocalizedText::Text kConnectionSocket_ErrorQuiz;
    static const LocalizedText::Text kConnectionSocket_ErrorQuizExplain;
    static const LocalizedText::Text kConnectionSocket_ConnectionLost;
    static const LocalizedText::Text kConnectionSocket_ConnectionLostExplain;
    static const LocalizedText::Text kConnectionSocket_ErrorSendingResults;
    static const LocalizedText::Text kConnectionSocket_ErrorSendingResultsExplain;
    static const LocalizedText::Text kConnectionSocket_AlreadyTook;
    static const LocalizedText::Text kConnectionSocket_AlreadyTookExplain;

protected:
    // Tests and the fuzz target put the session into a status directly.
    void SetStatus(SessionStatus status) { myStatus = status; }
    void SetReconnecting(bool reconnecting) { myIsReconnecting = reconnecting; }
    // Bytes of the quiz block received so far: those its decoder has had and those buffered.
    qint64 BlockBytesArrived() const { return myBlockFed + ReceivedBytes(); }

    bool DoRead();
    bool DoRead1();
    void DoCancelAbort();
    bool DoRead2();
    bool DoRead3();
    bool GetStudentName();
    bool DoRead56();
    void SetResultsVisibility(bool visible);
    bool DoRead4();
    void DoErrorAbort();

    int32_t QuizStreamDownloadThreshold = 0;
    int32_t QuizStreamUncompressedLength = 0;
    QStringList QuizStreamFlags;
    std::shared_ptr<ResultsWriter> rWriter;
    bool UncompressedFormat = false;
    std::shared_ptr<studentRecord> theStudent;
    std::shared_ptr<Quiz> theQuiz;
    LoginInformation LoginInfo;
    int32_t ServerVersion = 0;

private:
    // One received line split into its code (upper-cased) and argument.
    struct Message
    {
        QString code;
        QString argument;
    };
    Message ReadMessage();
    // Ended by an error or a cancellation, or dropped by the connecting window's Cancel.
    bool SessionEnded() const { return myStatus == kFailed || myStatus == kCancelled || myClosed; }
    // Whether a failed session still holds results that can be sent again.
    bool CanResend() const;
    // Whether the test window of this session's quiz holds answers that did not go out.
    bool HoldsUnsentAnswers();
    // Starts over on a new connection to the same server, as the reconnection does: nothing of
    // the lost connection carries over. The caller connects.
    void BeginReconnection();
    // Waits, for SendResults, until the reconnection has ended; true when the quiz can be sent.
    bool WaitForReconnection();
    // The session is over for good: nothing will be sent again, so the sign-in secrets kept for
    // that (the password and the directory user id) are forgotten.
    void EndForGood();
    // Shows an error message whose explanation carries the code; when the silent reconnection of
    // a quiz being taken failed, the test window is told instead (TestWindowConnectionLost).
    void ShowError(const QString& title, const QString& explanation, const QString& code);
    // Whether a failure now is the silent reconnection's while the quiz is taken: no upload is
    // waited for, and the test window holds the answers.
    bool LostDuringTest();
    void TellLostDuringTest();
    // The quiz block announced by a "QSTR" line; false when its sizes are not sane.
    bool AnnounceBlock(const QString& argument);
    // Decodes the rest of the block into a new quiz once its last bytes are in: `block` is what
    // the block's decoder has not had yet (the whole block without one). The test opens when the
    // decoding ends, in this step or a later one (ContinueDecoding).
    void LoadQuiz(const QByteArray& block, bool uncompressed, int32_t rawLength);
    // One step of the block's decoding; false when the session ended: the block is no quiz.
    bool DecodeBlockStep();
    // The next step, from the event loop.
    void ContinueDecoding();
    // The decoding has ended with every byte in: the test opens, or the download fails; false
    // when it failed.
    bool QuizDecoded();
    // Ends the session with the download's error; the reason goes to the program's log.
    void FailDownload(const QString& reason);
    // Closes the connection and the windows of a refused block, then shows the download's error.
    void RefuseBlock();
    // Drops the block's decoder and whatever of the block it holds.
    void StopDecoding();
    // Writes why a quiz could not be loaded to the program's log.
    void LogQuizNotLoaded(const QString& reason);
    bool AskAgain(const QString& title, const QString& explanation);
    void LineTooLongError();
    void ClearReceiveState();
    void BytesWritten(qint64 bytes);
    // Hands the bytes of the quiz block that arrived since the last call to the block's decoder,
    // which decodes the quiz while the rest is on its way; they leave the receive buffer. False
    // when the session ended: what arrived showed that the block is no quiz.
    bool FeedArrivedBlock();

    void ConnectEvents();
    // Deletes the disposed session once no handler of it runs and the socket has nothing left
    // to send.
    void DeleteWhenIdle();

    // Counts the session's handlers on the stack while it lives (Dispose waits for none).
    class Busy
    {
    public:
        explicit Busy(ConnectionSocket& session);
        ~Busy();
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        QPointer<ConnectionSocket> mySession;
    };

    QString myAddress;
    quint16 myPort = Settings::kDefaultSessionPort;
    QString myQuizID;
    SessionStatus myStatus = kConnecting;
    bool myIsReconnecting = false;
    bool myCloseOnSendComplete = false;
    bool myResultsCurrentlyVisible = false;
    bool myDoneWritingResults = false;

    std::unique_ptr<SessionWindows> myOwnWindows;
    SessionWindows& myWindows;
    int myBusy = 0;
    // SendResults calls on the stack (a resend runs one inside another).
    int mySendWaits = 0;
    // The code of a failure during the test, until the test window has been told.
    QString myLostCode;
    bool myDisposed = false;
    // The decoder of the quiz block being downloaded, and how many of its bytes it has had.
    std::unique_ptr<QuizBlockDecoder> myBlockDecoder;
    qint64 myBlockFed = 0;
    // The next step of the decoding, when there is more to do than one step.
    QTimer myDecodeSteps;
    // Every byte of the block is in and its last records are being decoded: the lines after it
    // wait, and a socket error waits too (as it would have waited behind a quiz decoded at once).
    bool myLoading = false;
    bool myErrorWhileLoading = false;
    bool myInReadLoop = false;
    bool myClosed = false;
    bool myOverForGood = false;
    int32_t myUploadTotal = 0;
    std::chrono::milliseconds myWaitStep = kWaitStep;
    // SendResults calls on the stack in every session.
    static inline int ourSendsUnderWay = 0;
};
