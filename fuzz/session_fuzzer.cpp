// Arbitrary bytes from the teacher's server, arriving in arbitrary pieces, read by a session in
// each of its statuses over a loopback connection. The first bytes set the scene: the status the
// session is put in, whether it is connecting again, the server's version and sign-in mode, an
// announced quiz block, how the windows answer, how the rest is cut into pieces and whether the
// server drops the connection at the end. Nothing may crash or hang, and what the read loop
// promises must hold: in a status that reads lines, every complete line that arrived is read in
// the same event.
#include "InvariantCount.h"
#include "PlantedFaultFromEnvironment.h"
#include "quiz/Quiz.h"
#include "session/ConnectionSocket.h"
#include "session/LoginInformation.h"
#include "session/SessionWindows.h"
#include "util/ProgressSink.h"

#include <QAbstractEventDispatcher>
#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// The input read from the front, a byte or a piece at a time; zeros once it is used up.
class Input
{
public:
    Input(const uint8_t* data, size_t size)
        : myData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size))
    { }
    uint8_t Byte() { return myAt < myData.size() ? static_cast<uint8_t>(myData.at(myAt++)) : 0; }
    QByteArray Take(qsizetype count)
    {
        const QByteArray piece = myData.mid(myAt, count);
        myAt += piece.size();
        return piece;
    }
    bool AtEnd() const { return myAt >= myData.size(); }

private:
    QByteArray myData;
    qsizetype myAt = 0;
};

class NullProgress : public ProgressSink
{
public:
    void SetMaximum(int) override { }
    int Value() const override { return myValue; }
    void SetValue(int value) override { myValue = value; }

private:
    int myValue = 0;
};

// Windows that answer at once, as the scene's flags say, and remember what the session showed.
class FuzzWindows : public SessionWindows
{
public:
    explicit FuzzWindows(uint8_t answers)
        : myAnswers(answers)
    { }

    void ConnectingConnected() override { }
    void ConnectingDownloading(int32_t) override { }
    void ConnectingDownloadProgress(int32_t) override { }
    void ConnectingOpening() override { }
    ProgressSink* ConnectingProgressBar() override { return &myProgress; }
    void ConnectingHide() override { }
    void ConnectingClose() override { }
    QString SelectQuiz(const QStringList& entries) override
    {
        return (myAnswers & 1) ? entries.value(0).section(QLatin1Char(';'), 1, 1) : QString();
    }
    QString RequestName(QString& email) override
    {
        if (!(myAnswers & 2))
            return QString();
        email = QStringLiteral("ann@school.test");
        return QStringLiteral("Ann");
    }
    QString RequestNameList(const LoginInformation& login) override
    {
        if (!(myAnswers & 2))
            return QString();
        return login.ListOfStudentNames.value(0) + ((myAnswers & 4) ? QStringLiteral(";pw") : QString());
    }
    bool RequestNameLDAPList(const LoginInformation& login, QString& user, QString& password) override
    {
        user = login.ListOfLdapDns.value(0);
        password = QStringLiteral("pw");
        return myAnswers & 2;
    }
    bool RequestNameLDAPPrompt(bool, QString& user, QString& password) override
    {
        user = QStringLiteral("ann");
        password = QStringLiteral("pw");
        return myAnswers & 2;
    }
    void MessageBox(const QString&, const QString&) override { }
    void ShowTest(const std::shared_ptr<Quiz>& quiz, const std::shared_ptr<studentRecord>& student) override
    {
        check(quiz != nullptr && student != nullptr);
        ++TestsShown;
    }
    void SetTestWindowsShowResults(bool) override { }
    bool TestWindowHoldsUnsentAnswers() override { return TestsShown > 0 && (myAnswers & 8); }
    void TestWindowResultsNotSent() override { }
    void TestWindowConnectionLost(const QString&, const QString&) override { }
    void SendProgressShow() override { }
    void SendProgressSetMax(int32_t) override { }
    void SendProgressSet(int32_t) override { }
    bool SendProgressIsCancel() override { return true; }
    void SendProgressClose() override { }
    void ShowStartWindow() override { }
    void CloseAllButStartWindow(bool) override { }

    int TestsShown = 0;

private:
    uint8_t myAnswers;
    NullProgress myProgress;
};

// The session with the state a scene sets within reach.
class FuzzSession : public ConnectionSocket
{
public:
    using ConnectionSocket::ConnectionSocket;
    using ConnectionSocket::HasLine;
    using ConnectionSocket::LoginInfo;
    using ConnectionSocket::QuizStreamDownloadThreshold;
    using ConnectionSocket::QuizStreamFlags;
    using ConnectionSocket::QuizStreamUncompressedLength;
    using ConnectionSocket::ServerVersion;
    using ConnectionSocket::SetReconnecting;
    using ConnectionSocket::SetStatus;
    using ConnectionSocket::theQuiz;
    using ConnectionSocket::theStudent;
};

QCoreApplication& application()
{
    static int argc = 1;
    static char name[] = "session_fuzzer";
    static char* argv[] = { name, nullptr };
    static QCoreApplication* app = [] {
        // The reasons of refused quizzes would flood the fuzzer's output.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        return QCoreApplication::instance() ? QCoreApplication::instance() : new QCoreApplication(argc, argv);
    }();
    return *app;
}

QTcpServer& server()
{
    static QTcpServer* listening = [] {
        auto* s = new QTcpServer;
        check(s->listen(QHostAddress(QHostAddress::LocalHost), 0));
        return s;
    }();
    return *listening;
}

// A connected pair of loopback sockets, the session's end and the server's, made at once: a
// listening socket of its own takes the connection, so nothing waits for the event loop and no
// reconnection a session made earlier can be taken for it. Null ends when the system refuses.
struct SocketPair
{
    int session = -1;
    int server = -1;
};

SocketPair connectedPair()
{
    static const int listener = [] {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        check(fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
            && ::listen(fd, 16) == 0);
        return fd;
    }();
    sockaddr_in address {};
    socklen_t length = sizeof address;
    check(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0);
    SocketPair pair;
    pair.session = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (pair.session < 0)
        return pair;
    // On loopback the connection is made, and waits in the listener's queue, when this returns.
    if (::connect(pair.session, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(pair.session);
        pair.session = -1;
        return pair;
    }
    pair.server = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    return pair;
}

// Runs the event loop until the condition holds, for a bounded time.
template <typename Condition> bool runUntil(Condition condition, int deadlineMs = 2000)
{
    QDeadlineTimer deadline(deadlineMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

// Delivers what is waiting (a few rounds, for events that make events), and stops as soon as a
// round finds nothing to do.
void runPending()
{
    for (int i = 0; i < 3; ++i) {
        if (!QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents))
            break;
    }
}

bool readsLines(ConnectionSocket::SessionStatus status)
{
    return status == ConnectionSocket::kGreeting || status == ConnectionSocket::kSigningIn
        || status == ConnectionSocket::kTaking || status == ConnectionSocket::kSending
        || status == ConnectionSocket::kStored;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InvariantCount::Input();
    application();
    QTcpServer& listening = server();
    Input in(data, size);

    // The order is the corpus's: an input's first byte picks its status from it.
    static const ConnectionSocket::SessionStatus kStatuses[]
        = { ConnectionSocket::kConnecting, ConnectionSocket::kGreeting, ConnectionSocket::kSigningIn,
              ConnectionSocket::kDownloading, ConnectionSocket::kTaking, ConnectionSocket::kSending,
              ConnectionSocket::kStored, ConnectionSocket::kFailed, ConnectionSocket::kCancelled };
    const ConnectionSocket::SessionStatus status = kStatuses[in.Byte() % 9];
    const uint8_t flags = in.Byte();
    const uint8_t answers = in.Byte();
    const int32_t version = in.Byte() % 16;
    const int32_t mode = in.Byte() % 6;
    const uint8_t pieceSize = in.Byte();

    FuzzWindows windows(answers);
    auto session = std::make_unique<FuzzSession>(windows);
    session->SetAddress(QStringLiteral("127.0.0.1"));
    // A reconnection goes to the server that listens for the session port.
    session->SetPort(listening.serverPort());
    session->SetQuizID((flags & 1) ? QStringLiteral("Q1") : QString());
    // The session starts connected, as its connection handler leaves it.
    const SocketPair pair = connectedPair();
    if (pair.server < 0) {
        if (pair.session >= 0)
            ::close(pair.session);
        return 0;
    }
    auto peer = std::make_unique<QTcpSocket>();
    check(peer->setSocketDescriptor(pair.server));
    check(session->setSocketDescriptor(pair.session));
    // Each piece goes out at once: waiting to join small writes would stall every run on the
    // receiver's delayed acknowledgement.
    peer->setSocketOption(QAbstractSocket::LowDelayOption, 1);

    // The scene: the status and what goes with it.
    session->SetStatus(status);
    session->SetReconnecting(flags & 2);
    session->ServerVersion = version;
    session->LoginInfo.NameMode = mode;
    session->LoginInfo.LDAPNameMode = (flags & 4) ? 1 : 0;
    session->LoginInfo.LDAPRequiresAuthentication = flags & 8;
    if (flags & 16) {
        session->LoginInfo.Name = QStringLiteral("Ann");
        session->LoginInfo.LDAPUserID = QStringLiteral("ann");
    }
    if (status == ConnectionSocket::kDownloading) {
        session->QuizStreamDownloadThreshold = 1 + in.Byte() * 16;
        session->QuizStreamUncompressedLength = 1 + in.Byte() * 256;
        if (flags & 32)
            session->QuizStreamFlags.append(QStringLiteral("nogzip"));
    }
    if (status >= ConnectionSocket::kTaking) {
        session->theQuiz = std::make_shared<Quiz>();
        session->theStudent = session->theQuiz->AddStudent();
    }

    // The rest comes from the server in pieces of the chosen size (the whole rest for 0), each
    // read before the next is sent; after 32 pieces the rest goes in one, which keeps a run short.
    for (int pieces = 1; !in.AtEnd(); ++pieces) {
        const QByteArray piece = in.Take(pieceSize == 0 || pieces >= 32 ? 1 << 30 : pieceSize);
        if (peer->state() != QAbstractSocket::ConnectedState)
            break;
        peer->write(piece);
        peer->flush();
        // Nothing else runs between the write and the wait, so this is the piece arriving.
        if (session->state() != QAbstractSocket::ConnectedState || !session->waitForReadyRead(2000))
            break;
        runPending();
        if (session->state() == QAbstractSocket::ConnectedState && readsLines(session->Status())
            && session->QuizStreamDownloadThreshold == 0) {
            InvariantCount::Reached();
            check(!session->HasLine());
        }
    }
    check(
        session->Status() >= ConnectionSocket::kCancelled && session->Status() <= ConnectionSocket::kStored);
    check(windows.TestsShown == 0 || (session->theQuiz && session->theStudent));

    // The server goes away: the session handles the loss by its status, reconnecting at most
    // once; whatever it does, it must not crash.
    if (flags & 64) {
        peer->abort();
        runUntil(
            [&] {
                return session->state() == QAbstractSocket::UnconnectedState
                    || listening.hasPendingConnections();
            },
            200);
        runPending();
        while (QTcpSocket* late = listening.nextPendingConnection())
            delete late;
    }
    if (flags & 128)
        session->Close();
    session.reset();
    peer.reset();
    runPending();
    while (QTcpSocket* late = listening.nextPendingConnection())
        delete late;
    return 0;
}
