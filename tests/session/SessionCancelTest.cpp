// The connecting window's Cancel: the connection is dropped at once, even while it is still being
// made; no line goes out, the status stays, no message is shown, and nothing the socket reports
// afterwards (a late connection, an error, data) has any effect.
#include "peers/QuizSamples.h"
#include "session/SessionFixture.h"

#include <QTcpSocket>
#include <algorithm>
#include <functional>

namespace {

// Lets every event the socket may still have on its way arrive: a fresh connection to the same
// place is made (or refused) and, where a server listens, carries one line to it. Events of the
// cancelled socket that were due come before the probe's.
void LetLateEventsArrive(quint16 port, TestPeers::TeacherServer* server)
{
    QTcpSocket probe;
    probe.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
    if (!server) {
        ASSERT_TRUE(TestPeers::WaitFor([&] { return probe.state() == QAbstractSocket::UnconnectedState; }));
    } else {
        ASSERT_TRUE(probe.waitForConnected(TestPeers::Deadline(20000)));
        probe.write("PROBE\r\n");
        ASSERT_TRUE(
            TestPeers::WaitFor([&] { return server->Transcript().contains(QStringLiteral("PROBE")); }));
    }
    TestPeers::RunPendingEvents();
}

TEST(SessionCancel, CancelDropsTheConnectionAndEverythingThatFollows)
{
    const struct
    {
        const char* when;
        bool listening;
        // Brings the session to the moment of Cancel.
        std::function<bool(TestableSession&, TestPeers::TeacherServer&, TestPeers::ScriptedWindows&)> reach;
        ConnectionSocket::SessionStatus status;
    } cases[] = {
        { "connecting to a refused port", false,
            [](TestableSession&, TestPeers::TeacherServer&, TestPeers::ScriptedWindows&) { return true; },
            ConnectionSocket::kConnecting },
        { "connecting to a listening server", true,
            [](TestableSession&, TestPeers::TeacherServer&, TestPeers::ScriptedWindows&) { return true; },
            ConnectionSocket::kConnecting },
        { "connected, greeting answered", true,
            [](TestableSession& s, TestPeers::TeacherServer& server, TestPeers::ScriptedWindows& w) {
                // The server greets but offers its quizzes only later.
                server.OnLine = [](TestPeers::TeacherConnection& c, const QString& code, const QString&) {
                    if (code != QLatin1String("PLDR"))
                        return false;
                    c.SendLine(QStringLiteral("VKSV:12"));
                    return true;
                };
                return TestPeers::WaitFor([&] { return !w.CallsOf(QStringLiteral("Connected")).isEmpty(); })
                    && s.Status() == ConnectionSocket::kGreeting;
            },
            ConnectionSocket::kGreeting },
        { "downloading the quiz", true,
            [](TestableSession& s, TestPeers::TeacherServer& server, TestPeers::ScriptedWindows&) {
                server.QuizRecords = TestPeers::SampleQuizRecords(20000);
                server.Uncompressed = true;
                server.OnLine = [](TestPeers::TeacherConnection& c, const QString& code, const QString&) {
                    if (code != QLatin1String("STNE"))
                        return false;
                    const QByteArray all = c.QuizAnnouncementAndBlock();
                    c.SendRaw(all.left(all.size() / 2));
                    return true;
                };
                return TestPeers::WaitFor([&] {
                    return s.Status() == ConnectionSocket::kDownloading && s.BlockBytesArrived() > 0;
                });
            },
            ConnectionSocket::kDownloading },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        TestPeers::TeacherServer server;
        TestPeers::ScriptedWindows windows;
        windows.QuizChoices = { QStringLiteral("Q1") };
        windows.Names = { { QStringLiteral("Ann"), QString() } };
        const TestPeers::ClosedPort closed;
        const quint16 port = c.listening ? server.Port() : closed.Port();
        qputenv("PELLIDOR_SESSION_PORT", QByteArray::number(port));
        TestableSession session(windows);
        session.SetAddress(QStringLiteral("127.0.0.1"));
        session.Connect();
        ASSERT_TRUE(c.reach(session, server, windows));
        const QStringList callsBefore = windows.Calls;
        const QStringList linesBefore = server.Transcript();

        session.Close();
        EXPECT_EQ(session.state(), QAbstractSocket::UnconnectedState) << "dropped at once";

        // Whatever the server still sends, and whatever the socket reports late, does nothing.
        for (TestPeers::TeacherConnection* connection : server.Connections()) {
            connection->SendLine(QStringLiteral("QIZS:Algebra;Q1"));
            connection->SendRaw(connection->QuizAnnouncementAndBlock());
        }
        LetLateEventsArrive(port, c.listening ? &server : nullptr);
        session.Event_Connected();
        session.Event_Error();
        session.Event_DataAvailable();
        TestPeers::RunPendingEvents();

        EXPECT_EQ(session.Status(), c.status) << "the status stays as it was";
        EXPECT_EQ(windows.Calls, callsBefore) << "no message, no window";
        EXPECT_TRUE(windows.Messages().isEmpty());
        EXPECT_TRUE(windows.TestWindows.isEmpty());
        QStringList linesAfter = server.Transcript();
        linesAfter.removeAll(QStringLiteral("PROBE"));
        EXPECT_EQ(linesAfter, linesBefore) << "no line sent";
        EXPECT_EQ(session.state(), QAbstractSocket::UnconnectedState);
        if (c.listening) {
            // Every connection but the probe's (the last) is gone at the server's end too.
            const QList<TestPeers::TeacherConnection*> sessions
                = server.Connections().mid(0, server.Connections().size() - 1);
            EXPECT_TRUE(TestPeers::WaitFor([&] {
                return std::none_of(sessions.begin(), sessions.end(), [](auto* c) { return c->IsOpen(); });
            }));
        }
    }
    qunsetenv("PELLIDOR_SESSION_PORT");
}

} // namespace
