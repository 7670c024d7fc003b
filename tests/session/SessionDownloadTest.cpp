/*
 * Quiz downloads run against a scripted teacher's server, from the announcement line to a loaded
 * quiz and the student's attempt, or to the failure message. A test scripts what the server sends,
 * starts the session, waits for a status and then compares the session's fields with the calls its
 * windows recorded as text. The two tables of bad blocks build a server, windows and session of
 * their own for each case, because a failed session has ended; the other tests use the fixture's.
 * The list of acknowledgement asks is the one piece of state kept outside the tests.
 */
#include "peers/QuizSamples.h"
#include "platform/SocketAcknowledgements.h"
#include "session/SessionFixture.h"
#include "session/SessionMessages.h"
#include "support/LogCapture.h"

using SessionMessages::ErrorConnected;

namespace {

TEST_F(SessionTest, BlockArrivingWithTheNextLinesIsTakenInOneEvent)
{
    // Had the second line been obeyed, ServerVersion would read 99 below.
    server.AfterQuiz = { QStringLiteral("DSHO:1"), QStringLiteral("VKSV:99") };
    Start();
    ASSERT_TRUE(WaitForStatus(ConnectionSocket::kTaking));
    // The status can turn to taking before the line behind the block has had its effect, so the
    // flag is waited for separately.
    ASSERT_TRUE(TestPeers::WaitFor([&] { return session->ResultsCurrentlyVisible(); }));
    EXPECT_EQ(session->ServerVersion, 12) << "VKSV is not read while the quiz is taken";
    EXPECT_EQ(windows.CallsOf(QStringLiteral("ShowResults")), QStringList { "ShowResults 1" });
    ASSERT_EQ(windows.TestWindows.size(), 1);
    EXPECT_TRUE(windows.TestWindows.at(0).showResults);
    EXPECT_FALSE(session->UncompressedFormat);
    EXPECT_TRUE(TestPeers::SampleQuizMatches(*session->theQuiz));
    EXPECT_TRUE(windows.CallsOf(QStringLiteral("DownloadProgress")).isEmpty()) << "nothing waited for";
}

// Sent uncompressed, the records keep their full length, so that pieces of 16000 leave the session
// waiting for more several times.
TEST_F(SessionTest, BlockInPiecesMovesTheBarAndIsReadOnlyWhenWhole)
{
    server.QuizRecords = TestPeers::SampleQuizRecords(100000);
    server.Uncompressed = true;
    server.PieceSize = 16000;
    Start();
    ASSERT_TRUE(WaitForStatus(ConnectionSocket::kTaking));
    const QStringList progress = windows.CallsOf(QStringLiteral("DownloadProgress"));
    ASSERT_GE(progress.size(), 2);
    // Starting at -1 lets the first report be 0. After that a repeated value fails as well as a
    // falling one, and 1000 itself is never reported.
    int previous = -1;
    for (const QString& call : progress) {
        const int value = call.section(QLatin1Char(' '), 1).toInt();
        EXPECT_GT(value, previous);
        EXPECT_LT(value, 1000);
        previous = value;
    }
    // The window is opened once for the whole block, however many pieces follow, and is told the
    // block's full size.
    const QStringList downloading = windows.CallsOf(QStringLiteral("Downloading"));
    ASSERT_EQ(downloading.size(), 1);
    EXPECT_EQ(downloading.at(0), QStringLiteral("Downloading %1").arg(server.QuizRecords.size()));
    EXPECT_TRUE(session->UncompressedFormat);
    EXPECT_TRUE(TestPeers::SampleQuizMatches(*session->theQuiz));
}

// The descriptors the session asked to acknowledge at once, each once for a run of asks.
QList<qintptr> acknowledgementAsks;

TEST_F(SessionTest, BlockInPiecesIsAcknowledgedAsItArrives)
{
    // A server that holds its last bytes back until what it sent is acknowledged gets the
    // acknowledgement at once, not after the kernel's delay.
    acknowledgementAsks.clear();
    // The lambda captures nothing and writes to the list outside the test, which is why that list
    // is emptied first. Asks in a row for the same descriptor count as one, so the number of
    // pieces does not matter to the comparison below.
    SocketAcknowledgements::WatchAsksForTesting([](qintptr descriptor) {
        if (acknowledgementAsks.isEmpty() || acknowledgementAsks.constLast() != descriptor)
            acknowledgementAsks.append(descriptor);
    });
    server.QuizRecords = TestPeers::SampleQuizRecords(100000);
    server.Uncompressed = true;
    server.PieceSize = 16000;
    Start();
    const bool taking = WaitForStatus(ConnectionSocket::kTaking);
    // The watcher is removed before the status is asserted: a failed ASSERT leaves the test at
    // once and would leave the watcher in place for later tests.
    SocketAcknowledgements::WatchAsksForTesting(nullptr);
    ASSERT_TRUE(taking);
    ASSERT_GE(windows.CallsOf(QStringLiteral("DownloadProgress")).size(), 2) << "the block came in pieces";
    // A single entry means that no other socket was asked for in between, neither before nor after
    // the session's own.
    EXPECT_EQ(acknowledgementAsks, QList<qintptr> { session->socketDescriptor() });
    // The kernel took the ask on the session's live connection.
    EXPECT_TRUE(SocketAcknowledgements::AcknowledgeAtOnce(session->socketDescriptor()));
    // -1 is no descriptor, so the ask has to report failure.
    EXPECT_FALSE(SocketAcknowledgements::AcknowledgeAtOnce(-1));
}

// With pieces of three bytes VKSV:12 arrives as VKS, V:1 and then 2 with the line's end, so the
// session has to keep an unfinished line until the rest comes.
TEST_F(SessionTest, EveryLineSplitAcrossWrites)
{
    server.PieceSize = 3;
    server.QuizList = QStringLiteral("Algebra;Q1,Geometry;Q2");
    Start();
    ASSERT_TRUE(WaitForStatus(ConnectionSocket::kTaking));
    // In the server's line a comma parts the quizzes and a semicolon parts name from identifier;
    // the recorded call shows the two entries joined by a bar.
    EXPECT_EQ(
        windows.CallsOf(QStringLiteral("SelectQuiz")), QStringList { "SelectQuiz Algebra;Q1|Geometry;Q2" });
    EXPECT_TRUE(TestPeers::SampleQuizMatches(*session->theQuiz));
}

TEST_F(SessionTest, MessageLinesAreReadByTheirCodeOnly)
{
    // Lower-case codes, a blank for the colon, no argument at all, flags that mean nothing.
    server.OnLine = [](TestPeers::TeacherConnection& connection, const QString& code, const QString&) {
        if (code != QLatin1String("STNE"))
            return false;
        const QByteArray raw = TestPeers::SampleQuizRecords(0);
        // Both sizes are the same because the block is not compressed. The unknown third field
        // must not hide the NOGZIP after it, which counts in capitals too.
        connection.SendRaw("dsho:1\r\nDSHO\r\nstna Ann B\r\nQSTR " + QByteArray::number(raw.size()) + ","
            + QByteArray::number(raw.size()) + ",extra,NOGZIP\r\n" + raw + "dsho:1\r\n");
        return true;
    };
    Start();
    ASSERT_TRUE(WaitForStatus(ConnectionSocket::kTaking));
    // The bare DSHO between the two dsho:1 lines hides the results, hence 1, 0, 1.
    EXPECT_EQ(windows.CallsOf(QStringLiteral("ShowResults")),
        (QStringList { "ShowResults 1", "ShowResults 0", "ShowResults 1" }));
    EXPECT_EQ(session->LoginInfo.Name, QStringLiteral("Ann B"));
    EXPECT_TRUE(session->UncompressedFormat);
    EXPECT_TRUE(session->QuizStreamFlags.isEmpty());
}

// The argument is compared as text, not as a number: 01 hides the answers just as 2 or yes does.
TEST_F(SessionTest, OnlyOneShowsTheGradedAnswers)
{
    // A DSHO:1 stands before each refused value, so that every refusal has to turn a visible state
    // into a hidden one and cannot pass on what was there before.
    const struct
    {
        const char* line;
        bool visible;
    } cases[] = { { "DSHO:1", true }, { "DSHO:2", false }, { "DSHO:1", true }, { "DSHO:yes", false },
        { "DSHO:1", true }, { "DSHO:", false }, { "DSHO:1", true }, { "DSHO:01", false } };
    // The lines below go out one at a time after the quiz, so the server must not close the
    // connection on its own.
    server.CloseAfterCode.clear();
    Start();
    ASSERT_TRUE(WaitForStatus(ConnectionSocket::kTaking));
    for (const auto& c : cases) {
        // Each line brings a ShowResults call even when it hides the answers. Waiting for the
        // count to grow keeps the checks from reading the state of the line before.
        const int before = windows.CallsOf(QStringLiteral("ShowResults")).size();
        server.Connections().at(0)->SendLine(QString::fromLatin1(c.line));
        ASSERT_TRUE(TestPeers::WaitFor(
            [&] { return windows.CallsOf(QStringLiteral("ShowResults")).size() > before; }));
        EXPECT_EQ(session->ResultsCurrentlyVisible(), c.visible) << c.line;
        EXPECT_EQ(windows.TestWindows.at(0).showResults, c.visible) << c.line;
    }
}

// A record that comes with the quiz is continued, not replaced: its contents stay, and only its
// name gives way to the one signed in with.
TEST_F(SessionTest, DownloadedStudentRecordBecomesTheAttempt)
{
    server.QuizRecords = TestPeers::SampleQuizRecords(0, QStringLiteral("Earlier Name"));
    Start();
    ASSERT_TRUE(WaitForStatus(ConnectionSocket::kTaking));
    ASSERT_TRUE(session->theStudent);
    EXPECT_TRUE(TestPeers::SampleStudentMatches(*session->theQuiz, *session->theStudent));
    EXPECT_EQ(TestPeers::StudentName(*session->theStudent), QStringLiteral("Ann")) << "the sign-in name wins";
    EXPECT_TRUE(TestPeers::StudentTimeTakenIsSet(*session->theStudent));
}

TEST_F(SessionTest, NewRecordWhenTheDownloadCarriesNone)
{
    Start();
    ASSERT_TRUE(WaitForStatus(ConnectionSocket::kTaking));
    ASSERT_TRUE(session->theStudent);
    // The new record is entered in the quiz itself, and just once.
    EXPECT_EQ(TestPeers::StudentCount(*session->theQuiz), 1);
    EXPECT_EQ(TestPeers::StudentName(*session->theStudent), QStringLiteral("Ann"));
    EXPECT_TRUE(TestPeers::StudentTimeTakenIsSet(*session->theStudent));
}

// Announced sizes that are not sane and blocks that do not decode all end in "Error While
// Loading Quiz" with the socket's error code (0: the socket itself is fine).
TEST_F(SessionTest, RefusedAndHostileBlocks)
{
    const QByteArray raw = TestPeers::SampleQuizRecords(0);
    const QByteArray packed = TestPeers::Compress(raw);
    QByteArray damaged = packed;
    // An exclusive or with a value other than zero is sure to change the byte, while the length
    // stays the same. The announced sizes therefore still fit, and only decompressing can show the
    // damage.
    damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 0x5a);
    damaged[2] = char(damaged[2] ^ 0xff);
    const QByteArray n = QByteArray::number(packed.size());
    const QByteArray r = QByteArray::number(raw.size());
    // Cases without a block must fail on the announcement alone; the others carry one, so that a
    // single false number is what gets them refused. Deflate expands at most about 1032 times, so
    // a block of 500 bytes cannot hold the 516500 that a factor of 1033 would announce. The last
    // two miss the true size by one byte either way.
    const struct
    {
        const char* name;
        QByteArray announcementAndBlock;
    } cases[] = {
        { "negative size", "QSTR:-5,10\r\n" },
        { "zero size", "QSTR:0,0\r\n" },
        { "zero nogzip", "QSTR:0,0,nogzip\r\n" },
        { "not a number", "QSTR:abc,10\r\n" },
        { "no fields", "QSTR:\r\n" },
        { "huge size", "QSTR:300000000,300000000\r\n" },
        { "beyond Int32", "QSTR:99999999999999,5\r\n" },
        { "huge uncompressed size", "QSTR:" + n + ",300000000\r\n" + packed },
        { "impossible expansion",
            "QSTR:" + n + "," + QByteArray::number(packed.size() * 1033LL) + "\r\n" + packed },
        { "zero uncompressed size", "QSTR:" + n + ",0\r\n" + packed },
        { "damaged zlib", "QSTR:" + n + "," + r + "\r\n" + damaged },
        { "uncompressed size too small",
            "QSTR:" + n + "," + QByteArray::number(raw.size() - 1) + "\r\n" + packed },
        { "uncompressed size too large",
            "QSTR:" + n + "," + QByteArray::number(raw.size() + 1) + "\r\n" + packed },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestPeers::TeacherServer teacher;
        teacher.QuizOverride = c.announcementAndBlock;
        TestPeers::ScriptedWindows w;
        const auto caseSession = StartAnnOnQuizQ1(teacher, w);
        TestableSession& s = *caseSession;
        // Waiting for taking as well lets a block that was wrongly accepted fail at the status
        // check instead of running out the wait.
        ASSERT_TRUE(
            TestPeers::WaitFor([&] { return HasEnded(s) || s.Status() == ConnectionSocket::kTaking; }));
        // A second message or a late test window would still be waiting among the events, so they
        // are run before anything is counted.
        TestPeers::RunPendingEvents();
        EXPECT_EQ(s.Status(), ConnectionSocket::kFailed);
        EXPECT_EQ(w.Messages(), QStringList { ErrorConnected(QStringLiteral("0")) });
        // The windows close (and the connection with them) before the message.
        EXPECT_EQ(w.Calls.mid(w.Calls.size() - 3),
            (QStringList { "ShowStartWindow", "CloseAllButStartWindow",
                "MessageBox " + ErrorConnected(QStringLiteral("0")) }));
        EXPECT_TRUE(w.TestWindows.isEmpty());
        // OKAY: tells the server that the client has the quiz, so it must not go out for one that
        // was refused.
        EXPECT_FALSE(teacher.Transcript().contains(QStringLiteral("OKAY:")));
    }
}

// The student sees only that the quiz could not be started; why goes to the program's log: the
// decoder's reason for a block that decompresses but cannot be decoded, the decompressor's for
// a damaged one, and the refused sizes of an announcement.
TEST(SessionDownloadLog, AQuizThatCannotBeLoadedLeavesItsReasonInTheLog)
{
    // A question record, then choice 27 of a question that holds at most 26.
    const QByteArray undecodable = "100\r\n2\r\nQ\r\n107\r\n1\r\n1\r\n134\r\n2\r\nchoice 27\r\n";
    // The bad records are compressed properly and announced with their true sizes in the first
    // case, so that they pass the decompressor and reach the decoder.
    const QByteArray packed = TestPeers::Compress(undecodable);
    const QByteArray n = QByteArray::number(packed.size());
    const struct
    {
        const char* name;
        QByteArray announcementAndBlock;
        // The records are 41 bytes long, so the second case announces 42 and expects both numbers
        // in its reason.
        QString reason;
    } cases[] = {
        { "undecodable records", "QSTR:" + n + "," + QByteArray::number(undecodable.size()) + "\r\n" + packed,
            QStringLiteral("Record 134 could not be applied: choice number 27 is above 26.") },
        { "a lying uncompressed size",
            "QSTR:" + n + "," + QByteArray::number(undecodable.size() + 1) + "\r\n" + packed,
            QStringLiteral("GZip.Uncompress: the block holds %1 bytes, not the announced %2.")
                .arg(undecodable.size())
                .arg(undecodable.size() + 1) },
        { "a refused announcement", "QSTR:-5,10\r\n",
            QStringLiteral("the block's announced sizes are not sane") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestPeers::TeacherServer teacher;
        teacher.QuizOverride = c.announcementAndBlock;
        TestPeers::ScriptedWindows w;
        // The capture begins before the session starts and is new for each case, so one case's
        // reason cannot satisfy the next.
        LogCapture log;
        const auto caseSession = StartAnnOnQuizQ1(teacher, w);
        TestableSession& s = *caseSession;
        ASSERT_TRUE(
            TestPeers::WaitFor([&] { return HasEnded(s) || s.Status() == ConnectionSocket::kTaking; }));
        TestPeers::RunPendingEvents();
        EXPECT_EQ(s.Status(), ConnectionSocket::kFailed);
        EXPECT_EQ(w.Messages(), QStringList { ErrorConnected(QStringLiteral("0")) });
        EXPECT_TRUE(
            log.All().contains(QStringLiteral("the quiz from 127.0.0.1 could not be loaded: ") + c.reason))
            << log.All().toStdString();
    }
}

TEST_F(SessionTest, OverlongLineIsAProtocolError)
{
    server.OnLine = [](TestPeers::TeacherConnection& connection, const QString& code, const QString&) {
        if (code != QLatin1String("PLDR"))
            return false;
        // The greeting is in order and the long line has its end, so length alone is at fault. The
        // message then carries the socket's own error code, not the 0 of a block that would not
        // load.
        connection.SendRaw("VKSV:12\r\nQIZS:" + QByteArray(1024 * 1024 + 10, 'x') + "\n");
        return true;
    };
    Start();
    ASSERT_TRUE(WaitForStatus(ConnectionSocket::kFailed));
    EXPECT_EQ(
        windows.Messages(), QStringList { ErrorConnected(QString::number(MsgSocket::kLineTooLongError)) });
    EXPECT_TRUE(windows.CallsOf(QStringLiteral("SelectQuiz")).isEmpty());
}

} // namespace
