// An upload is sent when the teacher's machine has acknowledged every byte, not when the bytes
// were handed to the kernel. The writer's decisions are played with the kernel's count of
// unacknowledged bytes given by the test through the platform's seam (a loopback teacher
// acknowledges a small block at once); a real teacher that goes silent, with a small receive
// buffer, leaves a long block unacknowledged as a dropped line does.
#include "peers/QuizSamples.h"
#include "platform/SocketSendQueue.h"
#include "quiz/Quiz.h"
#include "session/ResultsWriter.h"
#include "session/SessionFixture.h"
#include "session/SessionMessages.h"
#include "students/studentRecord.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTimer>
#include <functional>
#include <optional>

namespace {

using SessionMessages::SendingError;

// The stall limit of the setting, for the length of a test.
class StallLimit
{
public:
    explicit StallLimit(const char* seconds) { qputenv("PELLIDOR_RESULTS_STALL_SECONDS", seconds); }
    ~StallLimit() { qunsetenv("PELLIDOR_RESULTS_STALL_SECONDS"); }
    StallLimit(const StallLimit&) = delete;
    StallLimit& operator=(const StallLimit&) = delete;
};

// A teacher's server, the scripted windows and a session whose student has answered the
// downloaded sample quiz; the kernel's count of unacknowledged bytes is the scene's to give.
class UploadScene
{
public:
    UploadScene() { session = StartAnnOnQuizQ1(server, windows); }
    ~UploadScene() { qunsetenv("PELLIDOR_SESSION_PORT"); }
    UploadScene(const UploadScene&) = delete;
    UploadScene& operator=(const UploadScene&) = delete;

    bool TakeTheQuiz()
    {
        if (!TestPeers::WaitFor([&] { return session->Status() == ConnectionSocket::kTaking; }))
            return false;
        TestPeers::RunPendingEvents();
        TestPeers::AnswerSampleQuiz(*session->theQuiz, *session->theStudent);
        descriptor = session->socketDescriptor();
        dropsBefore = SocketSendQueue::DropsAsked().size();
        return true;
    }

    // The kernel's count from now on: the function is given the number of the reading (from 1).
    void PlayTheKernel(std::function<int64_t(int reading)> count)
    {
        SocketSendQueue::SetUnacknowledgedQueryForTesting([this, count](qintptr) -> std::optional<int64_t> {
            ++readings;
            goingOutSeen = goingOutSeen || ConnectionSocket::ResultsGoingOut();
            return count(readings);
        });
    }

    // Whether the writer reset this session's connection (descriptors are used again by later
    // sockets, so only the drops asked since this scene began count).
    bool ConnectionDropped() const
    {
        return SocketSendQueue::DropsAsked().mid(dropsBefore).contains(descriptor);
    }

    TestPeers::TeacherServer server;
    TestPeers::ScriptedWindows windows;
    std::unique_ptr<TestableSession> session;
    qintptr descriptor = -1;
    qsizetype dropsBefore = 0;
    int readings = 0;
    bool goingOutSeen = false;
};

// Every way an upload ends, by what the kernel says and what happens to the connection.
TEST(ResultsAcknowledgement, TheWritersOutcomes)
{
    const StallLimit limit("0.5");
    const struct
    {
        const char* how;
        // Set up before Done: the kernel's count and whatever else the case needs.
        std::function<void(UploadScene&)> arrange;
        bool sent;
        // The messages, with "<code>" for the socket's error code.
        QStringList messages;
        // Whether the writer reset the connection itself, so nothing of it arrives later.
        bool dropped;
    } cases[] = {
        { "acknowledged at once", [](UploadScene& s) { s.PlayTheKernel([](int) { return 0; }); }, true, {},
            false },
        { "acknowledged after a while: not done before",
            [](UploadScene& s) { s.PlayTheKernel([](int reading) { return reading <= 5 ? 100 : 0; }); }, true,
            {}, false },
        { "acknowledged slowly, for longer than the stall limit",
            [](UploadScene& s) {
                // A byte more with every reading: progress all along, never a stall.
                s.PlayTheKernel([](int reading) { return std::max(0, 100 - reading); });
            },
            true, {}, false },
        { "no progress past the stall limit",
            [](UploadScene& s) { s.PlayTheKernel([](int) { return 100; }); }, false,
            { SendingError(QStringLiteral("WRITING Not all data sent 0")) }, true },
        { "an error: the teacher's server drops the connection",
            [](UploadScene& s) {
                s.PlayTheKernel([](int) { return 100; });
                s.server.OnLine = [](TestPeers::TeacherConnection& c, const QString& code, const QString&) {
                    if (code == QLatin1String("RSTR"))
                        c.Abort();
                    return false;
                };
            },
            false,
            { SendingError(QStringLiteral("<code>")),
                SendingError(QStringLiteral("WRITING Not all data sent <code>")) },
            false },
        { "disconnected: the session's connection goes without an error",
            [](UploadScene& s) {
                s.PlayTheKernel([&s](int reading) {
                    if (reading == 3)
                        QTimer::singleShot(0, s.session.get(), [&s] { s.session->abort(); });
                    return 100;
                });
            },
            false, { SendingError(QStringLiteral("WRITING Not all data sent 0")) }, false },
        { "cancelled in the sending window",
            [](UploadScene& s) {
                s.PlayTheKernel([](int) { return 100; });
                s.windows.SendCancel = true;
            },
            false, { SendingError(QStringLiteral("WRITING Not all data sent 0")) }, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        UploadScene s;
        ASSERT_TRUE(s.TakeTheQuiz());
        c.arrange(s);

        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(s.session->SendResults(), c.sent);
        const qint64 took = clock.elapsed();
        SocketSendQueue::SetUnacknowledgedQueryForTesting(nullptr);

        const QString code = QString::number(s.session->LastErrorCode());
        QStringList expected;
        for (const QString& message : c.messages)
            expected.append(QString(message).replace(QStringLiteral("<code>"), code));
        EXPECT_EQ(s.windows.Messages(), expected);
        EXPECT_EQ(s.session->Status(), c.sent ? ConnectionSocket::kStored : ConnectionSocket::kFailed);
        EXPECT_TRUE(s.session->DoneWritingResults());
        EXPECT_FALSE(s.windows.SendProgressOpen);
        EXPECT_GE(s.readings, 1) << "the kernel was asked";
        EXPECT_TRUE(s.goingOutSeen);
        EXPECT_FALSE(ConnectionSocket::ResultsGoingOut());
        EXPECT_EQ(s.ConnectionDropped(), c.dropped);
        if (c.sent) {
            EXPECT_EQ(s.session->state(), QAbstractSocket::ConnectedState);
        } else {
            EXPECT_EQ(s.session->state(), QAbstractSocket::UnconnectedState);
            EXPECT_EQ(s.windows.TestWindows.at(0).retriesOffered, 1) << "the answers stay to be sent again";
        }
        if (QLatin1String(c.how).startsWith(QLatin1String("acknowledged after"))) {
            EXPECT_GE(s.readings, 6) << "not sent while the kernel still held bytes";
        }
        if (QLatin1String(c.how).startsWith(QLatin1String("no progress"))) {
            EXPECT_GE(took, 500) << "no sooner than the stall limit";
        }
    }
}

// A cancelled upload leaves the teacher nothing: what was still queued goes with the reset
// connection, so the answers sent again arrive once.
TEST(ResultsAcknowledgement, ACancelledUploadNeverArrivesBesideItsResend)
{
    UploadScene s;
    ASSERT_TRUE(s.TakeTheQuiz());
    s.PlayTheKernel([](int) { return 100; });
    s.windows.SendCancel = true;
    EXPECT_FALSE(s.session->SendResults());
    SocketSendQueue::SetUnacknowledgedQueryForTesting(nullptr);
    TestPeers::TeacherConnection* first = s.server.Connections().at(0);
    ASSERT_TRUE(TestPeers::WaitFor([&] { return !first->IsOpen(); })) << "the teacher sees the reset";

    s.windows.SendCancel = false;
    EXPECT_TRUE(s.session->ResendResults());
    ASSERT_TRUE(TestPeers::WaitFor([&] { return !s.server.Connections().last()->Blocks.isEmpty(); }));
    EXPECT_TRUE(first->Blocks.isEmpty());
    EXPECT_FALSE(first->Lines.contains(QRegularExpression(QStringLiteral("^RSTR:"))));
    int blocks = 0;
    for (const TestPeers::TeacherConnection* c : s.server.Connections())
        blocks += static_cast<int>(c->Blocks.size());
    EXPECT_EQ(blocks, 1);
}

// The sending window shows what the teacher's machine has acknowledged of the block, not what
// left the program.
TEST(ResultsAcknowledgement, TheSendingWindowShowsAcknowledgedBytes)
{
    UploadScene s;
    ASSERT_TRUE(s.TakeTheQuiz());
    s.PlayTheKernel([&s](int reading) -> int64_t {
        if (reading <= 3)
            return 1000000;
        if (reading <= 6)
            return s.windows.SendProgressMaximum / 2;
        return 0;
    });
    EXPECT_TRUE(s.session->SendResults());
    EXPECT_EQ(s.windows.CallsOf(QStringLiteral("SendProgress")),
        (QStringList { QStringLiteral("SendProgress 50"), QStringLiteral("SendProgress 100") }));
}

// The stall limit's setting: seconds, fractions allowed; the default for anything else.
TEST(ResultsAcknowledgement, TheStallLimitSetting)
{
    const struct
    {
        const char* text;
        std::chrono::milliseconds limit;
    } cases[] = {
        { nullptr, ResultsWriter::kDefaultStallLimit },
        { "20", std::chrono::milliseconds(20000) },
        { "1.5", std::chrono::milliseconds(1500) },
        { "0.25", std::chrono::milliseconds(250) },
        { "0", ResultsWriter::kDefaultStallLimit },
        { "-3", ResultsWriter::kDefaultStallLimit },
        { "soon", ResultsWriter::kDefaultStallLimit },
        { "1e300", std::chrono::milliseconds(24 * 60 * 60 * 1000) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text == nullptr ? "unset" : c.text);
        if (c.text == nullptr)
            qunsetenv("PELLIDOR_RESULTS_STALL_SECONDS");
        else
            qputenv("PELLIDOR_RESULTS_STALL_SECONDS", c.text);
        EXPECT_EQ(ResultsWriter::StallLimit(), c.limit);
    }
    qunsetenv("PELLIDOR_RESULTS_STALL_SECONDS");
}

// A teacher that goes silent as a dropped line does: it reads nothing more and closes nothing.
// Its small receive buffer holds a few kilobytes; the rest of a long essay stays unacknowledged.
class SilentTeacher : public SessionTest
{
protected:
    void SetUp() override
    {
        server.SetReceiveBufferSize(4096);
        server.Uncompressed = true;
        SessionTest::SetUp();
        Start();
        ASSERT_TRUE(WaitForStatus(ConnectionSocket::kTaking));
        TestPeers::AnswerSampleQuiz(*session->theQuiz, *session->theStudent, kEssayBytes);
    }

    // The blocks the server received, decoded, with the connection each came on.
    QList<std::pair<qsizetype, std::shared_ptr<Quiz>>> Uploads() const
    {
        QList<std::pair<qsizetype, std::shared_ptr<Quiz>>> uploads;
        for (qsizetype i = 0; i < server.Connections().size(); ++i) {
            for (const QByteArray& block : server.Connections().at(i)->Blocks)
                uploads.append({ i, TestPeers::DecodeResults(block, true, block.size()) });
        }
        return uploads;
    }

    static bool EssayArrivedWhole(const std::shared_ptr<Quiz>& decoded)
    {
        return decoded && TestPeers::SampleAnswersMatch(*decoded)
            && decoded->Student(1)->TGAnswerGiven(3) == QString(kEssayBytes, QLatin1Char('e'));
    }

    // Far more than the kernels of both ends hold for a silent peer with a small buffer.
    static constexpr qint64 kEssayBytes = 400 * 1024;
};

TEST_F(SilentTeacher, TheUploadFailsAtTheStallLimitAndIsSentOnceWhenTheTeacherIsBack)
{
    const StallLimit limit("1");
    server.GoSilent();
    EXPECT_FALSE(session->SendResults());
    EXPECT_EQ(session->Status(), ConnectionSocket::kFailed);
    EXPECT_EQ(
        windows.Messages(), QStringList { SendingError(QStringLiteral("WRITING Not all data sent 0")) });
    EXPECT_EQ(windows.TestWindows.at(0).retriesOffered, 1);
    EXPECT_EQ(session->state(), QAbstractSocket::UnconnectedState);

    // The teacher is back: the first connection reads what waited and finds it reset.
    server.SpeakAgain();
    TestPeers::TeacherConnection* first = server.Connections().at(0);
    ASSERT_TRUE(TestPeers::WaitFor([&] { return !first->IsOpen(); }));
    EXPECT_TRUE(first->Blocks.isEmpty());

    EXPECT_TRUE(session->ResendResults());
    EXPECT_EQ(session->Status(), ConnectionSocket::kStored);
    ASSERT_TRUE(TestPeers::WaitFor([&] { return !Uploads().isEmpty(); }));
    const auto uploads = Uploads();
    ASSERT_EQ(uploads.size(), 1);
    EXPECT_EQ(uploads.at(0).first, 1);
    EXPECT_TRUE(EssayArrivedWhole(uploads.at(0).second));
}

TEST_F(SilentTeacher, AStallShorterThanTheLimitEndsInOneUpload)
{
    const StallLimit limit("20");
    server.GoSilent();
    // The teacher speaks again while the writer waits on it.
    bool spoke = false;
    QTimer::singleShot(300, &server, [&] {
        spoke = true;
        server.SpeakAgain();
    });
    EXPECT_TRUE(session->SendResults());
    EXPECT_TRUE(spoke) << "sent only once the teacher read again";
    EXPECT_TRUE(windows.Messages().isEmpty());
    ASSERT_TRUE(TestPeers::WaitFor([&] { return !Uploads().isEmpty(); }));
    const auto uploads = Uploads();
    ASSERT_EQ(uploads.size(), 1);
    EXPECT_TRUE(EssayArrivedWhole(uploads.at(0).second));
}

} // namespace
