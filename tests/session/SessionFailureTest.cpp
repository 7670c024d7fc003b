/*
 * Checks how a session ends when its connection is refused, dropped or answered with an error, and
 * how it recovers once while a quiz is being taken. The tests script the server and the windows,
 * start the session over loopback, wait for a status and compare the recorded window calls with
 * the expected ones. The later tests start with the quiz open: the first drop is repaired
 * silently, and a further failure ends in a message box or in a notice to the test window.
 */
#include "peers/QuizSamples.h"
#include "session/SessionFixture.h"
#include "session/SessionMessages.h"

namespace {

using namespace SessionMessages;

const QString kClosedCode = ClosedCode();
const QString kRefusedCode = RefusedCode();

TEST_F(SessionTest, UnreachableServer)
{
    const TestPeers::ClosedPort closed;
    // The fixture's server is listening, so the session is pointed elsewhere before Start()
    // connects.
    session->SetPort(closed.Port());
    Start();
    ASSERT_TRUE(WaitForStatus(ConnectionSocket::kFailed));
    EXPECT_EQ(windows.Messages(), QStringList { ErrorConnecting(kRefusedCode) });
    EXPECT_EQ(windows.Calls,
        (QStringList {
            "MessageBox " + ErrorConnecting(kRefusedCode), "ShowStartWindow", "CloseAllButStartWindow" }));
}

// A connection dropped by the server after the line with the given code: the status it meets
// decides the message, and the session ends at the start window.
TEST_F(SessionTest, DroppedConnectionInEachStatus)
{
    const struct
    {
        const char* closeAfter;
        ConnectionSocket::SessionStatus statusAtDrop;
    } cases[] = { { "PLDR", ConnectionSocket::kGreeting }, { "REQZ", ConnectionSocket::kGreeting },
        { "STNE", ConnectionSocket::kSigningIn } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.closeAfter);
        TestPeers::TeacherServer teacher;
        teacher.CloseAfterCode = QString::fromLatin1(c.closeAfter);
        if (c.statusAtDrop == ConnectionSocket::kSigningIn) {
            // Accept the identity but never send the quiz.
            teacher.OnLine = [](TestPeers::TeacherConnection&, const QString& code, const QString&) {
                // True tells the server that the line is dealt with, so it gives no reply of its
                // own; other lines get the normal handling.
                return code == QLatin1String("STNE");
            };
        }
        TestPeers::ScriptedWindows w;
        const auto caseSession = StartAnnOnQuizQ1(teacher, w);
        TestableSession& s = *caseSession;
        // A cancellation also ends this wait, so a wrong ending shows up at the status check
        // instead of running out the wait.
        ASSERT_TRUE(TestPeers::WaitFor([&] { return HasEnded(s); }));
        TestPeers::RunPendingEvents();
        EXPECT_EQ(s.Status(), ConnectionSocket::kFailed);
        EXPECT_EQ(w.Messages(), QStringList { ErrorConnected(kClosedCode) });
        EXPECT_EQ(
            w.Calls.mid(w.Calls.size() - 2), (QStringList { "ShowStartWindow", "CloseAllButStartWindow" }));
    }
}

TEST_F(SessionTest, DropWhileTheBlockIsArriving)
{
    server.QuizRecords = TestPeers::SampleQuizRecords(50000);
    server.Uncompressed = true;
    server.OnLine = [](TestPeers::TeacherConnection& connection, const QString& code, const QString&) {
        if (code != QLatin1String("STNE"))
            return false;
        const QByteArray all = connection.QuizAnnouncementAndBlock();
        // The array holds the announcement and the block together, so half of it ends inside the
        // block as long as the block is the longer of the two: 100 and 900 bytes give a cut at
        // 500, which is 400 bytes into the block.
        connection.SendRaw(all.left(all.size() / 2));
        connection.Close();
        return true;
    };
    Start();
    ASSERT_TRUE(WaitForStatus(ConnectionSocket::kFailed));
    EXPECT_EQ(windows.Messages(), QStringList { ErrorConnected(kClosedCode) });
    EXPECT_TRUE(windows.TestWindows.isEmpty());
}

TEST_F(SessionTest, ServerErrorClosesTheWindowsBeforeItsMessage)
{
    server.SignInReplies = { QStringLiteral("ERRR:17") };
    Start();
    ASSERT_TRUE(WaitForStatus(ConnectionSocket::kFailed));
    // Here the message comes last, after the windows are closed, while a refused connection shows
    // it first. The 17 after the colon of the reply is the code in the text.
    EXPECT_EQ(windows.Calls.mid(windows.Calls.size() - 3),
        (QStringList { "ShowStartWindow", "CloseAllButStartWindow", "MessageBox " + ErrorConnected("17") }));
    TestPeers::RunPendingEvents();
    EXPECT_EQ(session->state(), QAbstractSocket::UnconnectedState);
}

TEST_F(SessionTest, ErrorsAfterTheEndChangeNothing)
{
    // With no answer queued the chooser counts as cancelled, which ends the session without an
    // error.
    windows.QuizChoices.clear();
    Start();
    ASSERT_TRUE(WaitForStatus(ConnectionSocket::kCancelled));
    const int calls = windows.Calls.size();
    session->Event_Error();
    session->SetStatus(ConnectionSocket::kStored);
    session->Event_Error();
    EXPECT_EQ(windows.Calls.size(), calls);
}

// ---- The one reconnection ----------------------------------------------------------------------

class ReconnectionTest : public SessionTest
{
protected:
    // Brings the session to kTaking on its first connection, so a test body starts with the quiz
    // open. A failed ASSERT here keeps the test body from running.
    void SetUp() override
    {
        SessionTest::SetUp();
        // Replaces the name queued by the base SetUp(), which therefore has to run first. The
        // e-mail address adds a STEM line to the first sign-in, so that its absence from the
        // second can be checked.
        windows.Names = { { QStringLiteral("Ann"), QStringLiteral("ann@school.test") } };
        Start();
        ASSERT_TRUE(WaitForStatus(ConnectionSocket::kTaking));
        ASSERT_EQ(server.Connections().size(), 1);
    }

    // Connections are numbered in order of arrival and dropped ones stay in the list: 0 is the
    // first, 1 the reconnection.
    void DropConnection(int index) { server.Connections().at(index)->Abort(); }

    QStringList Lines(int connection) const { return PlainLines(server.Connections().at(connection)->Lines); }
};

TEST_F(ReconnectionTest, OneSilentReconnectionWithTheStoredIdentity)
{
    EXPECT_EQ(
        Lines(0), (QStringList { "PLDR:12", "REQZ:Q1,0", "STNE=Ann", "STEM=ann@school.test", "OKAY:" }));
    const int callsBefore = windows.Calls.size();
    const auto quiz = session->theQuiz;
    const auto student = session->theStudent;

    DropConnection(0);
    ASSERT_TRUE(TestPeers::WaitFor([&] { return server.Connections().size() == 2; }));
    ASSERT_TRUE(TestPeers::WaitFor(
        [&] { return server.Connections().at(1)->Lines.contains(QStringLiteral("OKAY:")); }));
    TestPeers::RunPendingEvents();

    EXPECT_EQ(Lines(1), (QStringList { "PLDR:12", "RECO:", "REQZ:Q1,0", "STNE=Ann", "OKAY:" }))
        << "no e-mail, OKAY only after RCOK";
    EXPECT_EQ(session->Status(), ConnectionSocket::kTaking);
    // The flag stays set after the new connection is up and the status is back at kTaking.
    EXPECT_TRUE(session->IsReconnecting());
    EXPECT_EQ(windows.Calls.size(), callsBefore) << "no window, no message";
    EXPECT_EQ(session->theQuiz, quiz);
    EXPECT_EQ(session->theStudent, student);
    EXPECT_TRUE(windows.TestWindows.at(0).open);
}

// The second drop ends the session. The test window stays with the answers it has not sent and is
// told how to send them, with no message box to answer first (the quiz goes on); a window that
// holds none closes, and the message says what happened.
TEST_F(ReconnectionTest, SecondDropIsReported)
{
    for (const bool unsent : { true, false }) {
        SCOPED_TRACE(unsent ? "answers not sent" : "nothing left to send");
        TestPeers::TeacherServer teacher;
        TestPeers::ScriptedWindows w;
        const auto caseSession = StartAnnOnQuizQ1(teacher, w);
        TestableSession& s = *caseSession;
        ASSERT_TRUE(ReachesStatus(s, ConnectionSocket::kTaking));
        // Decides the ending: true keeps the window open with a notice, false closes it and shows
        // the message box.
        w.TestWindows[0].unsentAnswers = unsent;
        teacher.Connections().at(0)->Abort();
        // Waiting for kTaking alone could succeed at once, because the session may not have
        // noticed the drop yet; a second connection with its OKAY: shows that it signed in again.
        ASSERT_TRUE(TestPeers::WaitFor([&] { return teacher.Connections().size() == 2; }));
        ASSERT_TRUE(TestPeers::WaitFor(
            [&] { return teacher.Connections().at(1)->Lines.contains(QStringLiteral("OKAY:")); }));
        TestPeers::RunPendingEvents();
        teacher.Connections().at(1)->Abort();
        ASSERT_TRUE(ReachesStatus(s, ConnectionSocket::kFailed));
        EXPECT_EQ(w.Messages(), unsent ? QStringList() : QStringList { ErrorQuiz(kClosedCode) });
        EXPECT_EQ(
            w.ConnectionLostNotices(), unsent ? QStringList { ConnectionLost(kClosedCode) } : QStringList());
        EXPECT_EQ(w.TestWindows.at(0).open, unsent);
        // The two endings differ in length, so the tail sets how many calls are compared: the last
        // four with unsent answers, the last two without. The message box of the second ending is
        // recorded before those two.
        const QStringList tail = unsent ? QStringList { "ShowStartWindow", "CloseAllButStartAndTestWindow",
            "ResultsNotSent", QStringLiteral("ConnectionLost ") + ConnectionLost(kClosedCode) }
                                        : QStringList { "ShowStartWindow", "CloseAllButStartWindow" };
        EXPECT_EQ(w.Calls.mid(w.Calls.size() - tail.size()), tail);
        EXPECT_EQ(teacher.Connections().size(), 2) << "no second reconnection";
    }
}

TEST_F(ReconnectionTest, RefusalsDuringTheReconnection)
{
    const struct
    {
        const char* reply;
        // A refusal without a number gives its own word as the code; ERRR:17 gives only the 17.
        QString notice;
    } cases[] = { { "ALRE", ConnectionLost("ALRE") }, { "NOTF", ConnectionLost("NOTF") },
        { "ERRR:17", ConnectionLost("17") } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        TestPeers::TeacherServer teacher;
        TestPeers::ScriptedWindows w;
        const auto caseSession = StartAnnOnQuizQ1(teacher, w);
        TestableSession& s = *caseSession;
        ASSERT_TRUE(ReachesStatus(s, ConnectionSocket::kTaking));
        // Set once the first sign-in is over, so the reply meets only the reconnection. On a first
        // sign-in ALRE and NOTF ask for the name again; here they end the session.
        teacher.SignInReplies = { QString::fromLatin1(c.reply) };
        teacher.Connections().at(0)->Abort();
        ASSERT_TRUE(ReachesStatus(s, ConnectionSocket::kFailed));
        EXPECT_TRUE(w.Messages().isEmpty());
        EXPECT_EQ(w.Calls.mid(w.Calls.size() - 4),
            (QStringList { "ShowStartWindow", "CloseAllButStartAndTestWindow", "ResultsNotSent",
                QStringLiteral("ConnectionLost ") + c.notice }));
        EXPECT_TRUE(w.TestWindows.at(0).open);
    }
}

// A drop while the session signs in again is reported by the status it meets, as on the first
// connection: the quiz is not being taken yet.
TEST_F(ReconnectionTest, DropWhileSigningInAgain)
{
    const struct
    {
        const char* closeAfter;
        ConnectionSocket::SessionStatus statusAtDrop;
    } cases[] = { { "RECO", ConnectionSocket::kGreeting }, { "STNE", ConnectionSocket::kSigningIn } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.closeAfter);
        TestPeers::TeacherServer teacher;
        TestPeers::ScriptedWindows w;
        const auto caseSession = StartAnnOnQuizQ1(teacher, w);
        TestableSession& s = *caseSession;
        ASSERT_TRUE(ReachesStatus(s, ConnectionSocket::kTaking));
        // Set after kTaking is reached: STNE is also sent on the first connection and would end
        // that one instead.
        teacher.CloseAfterCode = QString::fromLatin1(c.closeAfter);
        if (c.statusAtDrop == ConnectionSocket::kSigningIn) {
            // The identity is taken but never confirmed.
            teacher.OnLine = [](TestPeers::TeacherConnection&, const QString& code, const QString&) {
                return code == QLatin1String("STNE");
            };
        }
        teacher.Connections().at(0)->Abort();
        ASSERT_TRUE(ReachesStatus(s, ConnectionSocket::kFailed));
        EXPECT_EQ(teacher.Connections().size(), 2);
        EXPECT_TRUE(w.Messages().isEmpty());
        EXPECT_TRUE(w.TestWindows.at(0).open) << "it holds answers that did not go out";
        EXPECT_EQ(w.Calls.mid(w.Calls.size() - 4),
            (QStringList { "ShowStartWindow", "CloseAllButStartAndTestWindow", "ResultsNotSent",
                QStringLiteral("ConnectionLost ") + ConnectionLost(kClosedCode) }));
    }
}

TEST_F(ReconnectionTest, ReconnectionThatCannotConnect)
{
    const TestPeers::ClosedPort closed;
    session->SetPort(closed.Port());
    DropConnection(0);
    ASSERT_TRUE(WaitForStatus(ConnectionSocket::kFailed));
    EXPECT_TRUE(windows.Messages().isEmpty());
    // The code is that of the refused attempt, not of the drop that led to it.
    EXPECT_EQ(windows.ConnectionLostNotices(), QStringList { ConnectionLost(kRefusedCode) });
}

TEST_F(ReconnectionTest, ReconnectionStartsClean)
{
    // The connection breaks in the middle of a line; nothing of it may reach the new connection.
    server.Connections().at(0)->SendRaw("XX");
    // XX has no line end, so both bytes are held as an unfinished line. A drop before they arrive
    // would leave nothing to clear.
    ASSERT_TRUE(TestPeers::WaitFor([&] { return session->ReceivedBytes() == 2; }));
    TestPeers::RunPendingEvents();
    DropConnection(0);
    ASSERT_TRUE(TestPeers::WaitFor([&] { return server.Connections().size() == 2; }));
    ASSERT_TRUE(TestPeers::WaitFor(
        [&] { return server.Connections().at(1)->Lines.contains(QStringLiteral("OKAY:")); }));
    // If XX were carried over, it would spoil the first line read from the new connection, and the
    // session would not get this far.
    server.Connections().at(1)->SendLine(QStringLiteral("DSHO:1"));
    ASSERT_TRUE(
        TestPeers::WaitFor([&] { return !windows.CallsOf(QStringLiteral("ShowResults")).isEmpty(); }));
    EXPECT_EQ(windows.CallsOf(QStringLiteral("ShowResults")), QStringList { "ShowResults 1" });
    // The recovered drop leaves no error code behind.
    EXPECT_EQ(session->LastErrorCode(), 0);
}

} // namespace
