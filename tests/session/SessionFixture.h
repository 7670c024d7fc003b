#pragma once

#include "peers/ClosedPort.h"
#include "peers/ScriptedWindows.h"
#include "peers/TeacherServer.h"
#include "peers/WaitFor.h"
#include "session/ConnectionSocket.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable failure output for texts and lists of texts.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* out)
{
    *out << "{ ";
    for (const QString& text : list)
        *out << '"' << text.toStdString() << "\" ";
    *out << '}';
}

// Lines as the server received them, with enciphered identities shown in plain ("STNE=Ann").
QStringList PlainLines(const QStringList& lines);

// Whether the session has ended, by an error or by a cancellation.
inline bool HasEnded(const ConnectionSocket& session)
{
    return session.Status() == ConnectionSocket::kFailed || session.Status() == ConnectionSocket::kCancelled;
}

// The session with its protected state in reach of the tests.
// Its waits for an upload look at their flag every few milliseconds, not every 250.
class TestableSession : public ConnectionSocket
{
public:
    explicit TestableSession(SessionWindows& windows, QObject* parent = nullptr)
        : ConnectionSocket(windows, parent)
    {
        SetWaitStep(std::chrono::milliseconds(5));
    }
    using ConnectionSocket::BlockBytesArrived;
    using ConnectionSocket::LoginInfo;
    using ConnectionSocket::QuizStreamDownloadThreshold;
    using ConnectionSocket::QuizStreamFlags;
    using ConnectionSocket::ReceivedBytes;
    using ConnectionSocket::rWriter;
    using ConnectionSocket::ServerVersion;
    using ConnectionSocket::SetStatus;
    using ConnectionSocket::theQuiz;
    using ConnectionSocket::theStudent;
    using ConnectionSocket::UncompressedFormat;
};

// Starts a session against the server over loopback, found through PELLIDOR_SESSION_PORT as the
// program would find it: for table tests that need a server and windows of their own per case.
inline std::unique_ptr<TestableSession> StartSession(
    TestPeers::TeacherServer& server, TestPeers::ScriptedWindows& windows)
{
    qputenv("PELLIDOR_SESSION_PORT", QByteArray::number(server.Port()));
    auto session = std::make_unique<TestableSession>(windows);
    session->SetAddress(QStringLiteral("127.0.0.1"));
    session->Connect();
    return session;
}

// The same for the usual student: Ann, without an e-mail address, chooses the quiz Q1.
inline std::unique_ptr<TestableSession> StartAnnOnQuizQ1(
    TestPeers::TeacherServer& server, TestPeers::ScriptedWindows& windows)
{
    windows.QuizChoices = { QStringLiteral("Q1") };
    windows.Names = { { QStringLiteral("Ann"), QString() } };
    return StartSession(server, windows);
}

// Waits until the session reaches the status (and the event that set it has ended).
inline bool ReachesStatus(TestableSession& session, ConnectionSocket::SessionStatus status)
{
    const bool reached = TestPeers::WaitFor([&] { return session.Status() == status; });
    TestPeers::RunPendingEvents();
    return reached;
}

// A session against the scriptable teacher server over loopback, with scripted windows. The
// session finds the server through PELLIDOR_SESSION_PORT, as the program would.
class SessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("PELLIDOR_SESSION_PORT", QByteArray::number(server.Port()));
        session = std::make_unique<TestableSession>(windows);
        session->SetAddress(QStringLiteral("127.0.0.1"));
        windows.Names.append({ QStringLiteral("Ann"), QString() });
        windows.QuizChoices.append(QStringLiteral("Q1"));
    }

    void TearDown() override { qunsetenv("PELLIDOR_SESSION_PORT"); }

    void Start() { session->Connect(); }

    // Waits until the session reaches the status (and the event that set it has ended).
    bool WaitForStatus(ConnectionSocket::SessionStatus status) { return ReachesStatus(*session, status); }

    bool WaitForServerLine(const QString& line)
    {
        return TestPeers::WaitFor([&] { return server.Transcript().contains(line); });
    }

    // The server's transcript with enciphered identities shown in plain ("STNE=Ann").
    QStringList PlainTranscript() const;

    TestPeers::TeacherServer server;
    TestPeers::ScriptedWindows windows;
    std::unique_ptr<TestableSession> session;
};
