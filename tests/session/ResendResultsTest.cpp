// Answers that did not go out are never lost with a failed session: the test window keeps them,
// and the results can be sent again over a new connection that signs in again without a window
// ("PLDR:", "RECO:", "REQZ:", the stored identity, "RCOK", "OKAY:"), then uploads.
#include "peers/QuizSamples.h"
#include "session/SessionFixture.h"
#include "session/SessionMessages.h"
#include "students/studentRecord.h"

#include <QRegularExpression>
#include <QTimer>
#include <functional>
#include <optional>

namespace {

using namespace SessionMessages;

const QString kResendClosedCode = ClosedCode();
const QString kResendRefusedCode = RefusedCode();

// A teacher's server, the scripted windows and a session whose student has answered the
// downloaded sample quiz: one per case of a table.
class Scene
{
public:
    // Uncompressed: the server sends the quiz with "nogzip", so the results go uncompressed too.
    explicit Scene(bool uncompressed = false)
    {
        server.Uncompressed = uncompressed;
        windows.QuizChoices = { QStringLiteral("Q1") };
        windows.Names = { { QStringLiteral("Ann"), QStringLiteral("ann@school.test") } };
        session = StartSession(server, windows);
    }

    // Waits for the test window with the quiz and answers it.
    bool TakeTheQuiz()
    {
        if (!WaitForStatus(ConnectionSocket::kTaking))
            return false;
        TestPeers::AnswerSampleQuiz(*session->theQuiz, *session->theStudent);
        quiz = session->theQuiz;
        student = session->theStudent;
        return true;
    }

    bool WaitForStatus(ConnectionSocket::SessionStatus status)
    {
        const bool reached = TestPeers::WaitFor([&] { return session->Status() == status; });
        TestPeers::RunPendingEvents();
        return reached;
    }

    // Drops the connection the session holds (as the server would).
    void DropTheConnection() { server.Connections().last()->Abort(); }

    // Drops the connection and waits until the silent reconnection stands.
    bool LoseAndRegainTheConnection()
    {
        const qsizetype before = server.Connections().size();
        DropTheConnection();
        return TestPeers::WaitFor([&] {
            return server.Connections().size() == before + 1
                && server.Connections().last()->Lines.contains(QStringLiteral("OKAY:"));
        }) && WaitForStatus(ConnectionSocket::kTaking);
    }

    // The test window is still open with the session's own quiz and record, its answers in it.
    void ExpectTestWindowKept() const
    {
        ASSERT_EQ(windows.TestWindows.size(), 1) << "no second test window";
        EXPECT_TRUE(windows.TestWindows.at(0).open);
        EXPECT_EQ(windows.TestWindows.at(0).quiz, quiz);
        EXPECT_EQ(windows.TestWindows.at(0).student, student);
        EXPECT_EQ(session->theStudent, student);
        EXPECT_EQ(student->TAAnswerGiven(2), QStringLiteral("Paris"));
    }

    // The connection signed in again with the stored quiz and identity, with no e-mail and no
    // window, and then received the results, which decode to the student's answers.
    void ExpectUploadAfterReconnectionOn(qsizetype connection) const
    {
        ASSERT_GT(server.Connections().size(), connection);
        const TestPeers::TeacherConnection& c = *server.Connections().at(connection);
        ASSERT_TRUE(TestPeers::WaitFor([&] { return !c.Blocks.isEmpty(); }));
        const QStringList lines = PlainLines(c.Lines);
        ASSERT_EQ(lines.size(), 7) << lines.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(lines.mid(0, 5), (QStringList { "PLDR:12", "RECO:", "REQZ:Q1,0", "STNE=Ann", "OKAY:" }));
        static const QRegularExpression header(QStringLiteral("^RSTR:(\\d+),(\\d+)(,nogzip)?$"));
        const QRegularExpressionMatch m = header.match(lines.at(5));
        ASSERT_TRUE(m.hasMatch()) << lines.at(5).toStdString();
        EXPECT_EQ(lines.at(6), QStringLiteral("<block %1 bytes>").arg(c.Blocks.at(0).size()));
        const auto decoded
            = TestPeers::DecodeResults(c.Blocks.at(0), m.hasCaptured(3), m.captured(2).toLongLong());
        ASSERT_TRUE(decoded);
        EXPECT_TRUE(TestPeers::SampleAnswersMatch(*decoded));
    }

    // The results blocks the server received on the connections after the first.
    int BlocksSentAgain() const
    {
        int count = 0;
        for (const TestPeers::TeacherConnection* c : server.Connections().mid(1))
            count += static_cast<int>(c->Blocks.size());
        return count;
    }

    TestPeers::TeacherServer server;
    TestPeers::ScriptedWindows windows;
    std::unique_ptr<TestableSession> session;
    std::shared_ptr<Quiz> quiz;
    std::shared_ptr<studentRecord> student;
    // Where a case needs a server that cannot be reached.
    TestPeers::ClosedPort closedPort;
};

// However an upload fails, the answers stay in the test window, which is told so; sending them
// again takes a new connection, signs in again and succeeds, with nothing sent twice.
TEST(ResendResults, AFailedUploadIsSentAgainOverANewConnection)
{
    const struct
    {
        const char* how;
        bool uncompressed;
        std::function<void(Scene&)> arrange;
        int messages;
    } cases[] = {
        { "cancelled in the sending window", false, [](Scene& s) { s.windows.SendCancel = true; }, 1 },
        { "connection lost during the upload", true,
            [](Scene& s) {
                // Far more than the loopback buffers hold, so the upload is cut off midway.
                TestPeers::AnswerSampleQuiz(*s.quiz, *s.student, 24 * 1024 * 1024);
                TestPeers::TeacherConnection* first = s.server.Connections().at(0);
                s.server.OnLine
                    = [first](TestPeers::TeacherConnection& c, const QString& code, const QString&) {
                          if (&c != first || code != QLatin1String("RSTR"))
                              return false;
                          c.Abort();
                          return true;
                      };
            },
            2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        Scene s(c.uncompressed);
        ASSERT_TRUE(s.TakeTheQuiz());
        c.arrange(s);

        EXPECT_FALSE(s.session->SendResults());
        EXPECT_EQ(s.session->Status(), ConnectionSocket::kFailed);
        EXPECT_EQ(s.windows.Messages().size(), c.messages);
        EXPECT_EQ(s.windows.Messages().last().left(30), SendingError(QString()).left(30));
        EXPECT_FALSE(s.windows.SendProgressOpen);
        s.ExpectTestWindowKept();
        EXPECT_EQ(s.windows.TestWindows.at(0).retriesOffered, 1);

        s.windows.SendCancel = false;
        TestPeers::AnswerSampleQuiz(*s.quiz, *s.student);
        EXPECT_TRUE(s.session->ResendResults());
        EXPECT_EQ(s.session->Status(), ConnectionSocket::kStored);
        EXPECT_EQ(s.windows.Messages().size(), c.messages) << "no further message";
        EXPECT_EQ(s.server.Connections().size(), 2);
        s.ExpectUploadAfterReconnectionOn(1);
        s.ExpectTestWindowKept();
        EXPECT_EQ(s.windows.CallsOf(QStringLiteral("RequestName")).size(), 1) << "no window signs in again";
        EXPECT_FALSE(s.session->ResendResults()) << "nothing is left to send again";
    }
}

// The connection lost a second time ends the session, but the test window keeps the answers and
// is told how to send them (no box to answer first); Done then sends them over a new connection.
TEST(ResendResults, DoneAfterASecondDropSendsTheAnswersOverANewConnection)
{
    Scene s;
    ASSERT_TRUE(s.TakeTheQuiz());
    ASSERT_TRUE(s.LoseAndRegainTheConnection());
    s.DropTheConnection();
    ASSERT_TRUE(s.WaitForStatus(ConnectionSocket::kFailed));
    EXPECT_TRUE(s.windows.Messages().isEmpty());
    EXPECT_EQ(s.windows.ConnectionLostNotices(), QStringList { ConnectionLost(kResendClosedCode) });
    s.ExpectTestWindowKept();
    EXPECT_EQ(s.windows.TestWindows.at(0).retriesOffered, 1);
    EXPECT_EQ(s.server.Connections().size(), 2) << "no third connection by itself";

    EXPECT_TRUE(s.session->SendResults());
    EXPECT_EQ(s.session->Status(), ConnectionSocket::kStored);
    s.ExpectUploadAfterReconnectionOn(2);
    EXPECT_TRUE(s.windows.Messages().isEmpty());
    EXPECT_EQ(s.BlocksSentAgain(), 1);
}

// Done pressed while the one silent reconnection is under way waits for it to end, then uploads
// on the new connection; nothing of the upload goes out before the new connection has signed in.
TEST(ResendResults, DoneDuringTheSilentReconnectionWaitsAndThenUploads)
{
    const struct
    {
        const char* when;
        ConnectionSocket::SessionStatus status; // the session's status when Done is pressed
    } cases[] = { { "still connecting", ConnectionSocket::kConnecting },
        { "identity sent, waiting for RCOK", ConnectionSocket::kSigningIn } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        Scene s;
        ASSERT_TRUE(s.TakeTheQuiz());
        std::optional<ConnectionSocket::SessionStatus> statusAtDone;
        bool sent = false;
        bool returned = false;
        auto done = [&] {
            statusAtDone = s.session->Status();
            sent = s.session->SendResults();
            returned = true;
        };
        if (c.status == ConnectionSocket::kConnecting) {
            // Pressed on the next turn of the event loop after the loss, while connecting again.
            QObject::connect(
                s.session.get(), &QAbstractSocket::errorOccurred, s.session.get(),
                [&] { QTimer::singleShot(0, s.session.get(), done); }, Qt::SingleShotConnection);
        } else {
            // The server takes the identity but confirms it only once Done has been pressed.
            s.server.OnLine = [&](TestPeers::TeacherConnection& connection, const QString& code,
                                  const QString&) {
                if (!connection.Reconnecting || code != QLatin1String("STNE"))
                    return false;
                QTimer::singleShot(0, s.session.get(), [&, target = &connection] {
                    QTimer::singleShot(300, target, [target] { target->SendLine(QStringLiteral("RCOK:")); });
                    done();
                });
                return true;
            };
        }
        s.DropTheConnection();
        ASSERT_TRUE(TestPeers::WaitFor([&] { return returned; }));
        EXPECT_EQ(statusAtDone, c.status);
        EXPECT_TRUE(sent);
        EXPECT_EQ(s.session->Status(), ConnectionSocket::kStored);
        EXPECT_TRUE(s.windows.Messages().isEmpty());
        s.ExpectUploadAfterReconnectionOn(1);
        EXPECT_TRUE(s.server.Connections().at(0)->Blocks.isEmpty());
        EXPECT_EQ(s.windows.CallsOf(QStringLiteral("SendProgressShow")).size(), 1);
        EXPECT_FALSE(s.windows.SendProgressOpen);
    }
}

// Cancel while Done waits for the reconnection: nothing went out, the reconnection is dropped,
// the failure is reported as a cancelled upload and the answers can still be sent.
TEST(ResendResults, CancelWhileDoneWaitsForTheReconnection)
{
    Scene s;
    ASSERT_TRUE(s.TakeTheQuiz());
    // The reconnection never gets its confirmation.
    s.server.OnLine = [](TestPeers::TeacherConnection& connection, const QString& code, const QString&) {
        return connection.Reconnecting && code == QLatin1String("STNE");
    };
    s.DropTheConnection();
    ASSERT_TRUE(TestPeers::WaitFor([&] {
        return s.server.Connections().size() == 2 && s.server.Connections().at(1)->IdentitiesReceived == 0
            && s.server.Connections().at(1)->Lines.size() == 4;
    }));
    s.windows.SendCancel = true;
    EXPECT_FALSE(s.session->SendResults());
    EXPECT_EQ(s.session->Status(), ConnectionSocket::kFailed);
    EXPECT_EQ(
        s.windows.Messages(), QStringList { SendingError(QStringLiteral("WRITING Not all data sent 0")) });
    s.ExpectTestWindowKept();
    EXPECT_EQ(s.windows.TestWindows.at(0).retriesOffered, 1);
    ASSERT_TRUE(TestPeers::WaitFor([&] { return !s.server.Connections().at(1)->IsOpen(); }));

    s.windows.SendCancel = false;
    s.server.OnLine = nullptr;
    EXPECT_TRUE(s.session->ResendResults());
    s.ExpectUploadAfterReconnectionOn(2);
}

// A retry that fails is reported as the first failure was, keeps the answers, and can be tried
// again until one succeeds.
TEST(ResendResults, ARetryThatFailsCanBeTriedAgain)
{
    const struct
    {
        const char* how;
        std::function<void(Scene&)> spoil;
        std::function<void(Scene&)> mend;
        QString message;
        ConnectionSocket::SessionStatus status = ConnectionSocket::kFailed;
    } cases[] = {
        { "dropped while signing in again",
            [](Scene& s) { s.server.CloseAfterCode = QStringLiteral("RECO"); },
            [](Scene& s) { s.server.CloseAfterCode.clear(); }, ErrorConnected(kResendClosedCode) },
        { "the name refused on the new connection",
            [](Scene& s) {
                s.server.SignInReplies = { QStringLiteral("PSIN"), QStringLiteral("ALRE") };
            },
            [](Scene& s) { s.server.SignInReplies.clear(); }, ErrorQuiz(QStringLiteral("ALRE")) },
        { "the sign-in cancelled when asked again",
            [](Scene& s) {
                s.server.SignInReplies = { QStringLiteral("PSIN") };
                s.windows.Names.clear();
            },
            [](Scene& s) {
                s.server.SignInReplies.clear();
                s.windows.Names = { { QStringLiteral("Ann"), QString() } };
            },
            Message(QStringLiteral("Incorrect Password"),
                QStringLiteral("The password you entered is incorrect. Please make sure you are typing it "
                               "correctly and try again."),
                QString()),
            ConnectionSocket::kCancelled },
        { "no server to reach", [](Scene& s) { s.session->SetPort(s.closedPort.Port()); },
            [](Scene& s) { s.session->SetPort(s.server.Port()); }, ErrorConnecting(kResendRefusedCode) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        Scene s;
        ASSERT_TRUE(s.TakeTheQuiz());
        s.windows.SendCancel = true;
        ASSERT_FALSE(s.session->SendResults());
        s.windows.SendCancel = false;
        const qsizetype messages = s.windows.Messages().size();

        // "PSIN" is handled as on the first sign-in: the message, then the name window again.
        s.windows.Names = { { QStringLiteral("Ann"), QString() } };
        c.spoil(s);
        EXPECT_FALSE(s.session->ResendResults());
        EXPECT_EQ(s.session->Status(), c.status);
        EXPECT_EQ(s.windows.Messages().last(), c.message);
        s.ExpectTestWindowKept();
        EXPECT_EQ(s.windows.TestWindows.at(0).retriesOffered, 2);
        EXPECT_EQ(s.BlocksSentAgain(), 0);

        c.mend(s);
        const qsizetype connections = s.server.Connections().size();
        EXPECT_TRUE(s.session->ResendResults());
        EXPECT_EQ(s.session->Status(), ConnectionSocket::kStored);
        EXPECT_GT(s.windows.Messages().size(), messages);
        s.ExpectUploadAfterReconnectionOn(connections);
        EXPECT_EQ(s.BlocksSentAgain(), 1);
    }
}

// A server that answers the reconnection with the quiz instead of "RCOK": the session goes on with
// the quiz and the record the test window holds, so the answers still go out.
TEST(ResendResults, AQuizInsteadOfTheConfirmationKeepsTheAnswers)
{
    Scene s;
    ASSERT_TRUE(s.TakeTheQuiz());
    s.server.OnLine = [](TestPeers::TeacherConnection& connection, const QString& code, const QString&) {
        if (!connection.Reconnecting || code != QLatin1String("STNE"))
            return false;
        connection.SendRaw(connection.QuizAnnouncementAndBlock());
        return true;
    };
    ASSERT_TRUE(s.LoseAndRegainTheConnection());
    EXPECT_EQ(s.session->theQuiz, s.quiz);
    EXPECT_EQ(s.session->theStudent, s.student);
    s.ExpectTestWindowKept();
    EXPECT_EQ(s.windows.CallsOf(QStringLiteral("ShowTest")).size(), 1);

    EXPECT_TRUE(s.session->SendResults());
    const TestPeers::TeacherConnection& c = *s.server.Connections().at(1);
    ASSERT_TRUE(TestPeers::WaitFor([&] { return !c.Blocks.isEmpty(); }));
    static const QRegularExpression header(QStringLiteral("^RSTR:(\\d+),(\\d+)$"));
    const qsizetype at = c.Lines.indexOf(header);
    ASSERT_GE(at, 0);
    const auto decoded = TestPeers::DecodeResults(
        c.Blocks.at(0), false, header.match(c.Lines.at(at)).captured(2).toLongLong());
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(TestPeers::SampleAnswersMatch(*decoded));
}

// Only a failure that left answers in the test window can be sent again.
TEST(ResendResults, NothingToSendAgain)
{
    const struct
    {
        const char* state;
        std::function<void(Scene&)> reach;
    } cases[] = {
        { "the quiz is being taken", [](Scene&) {} },
        { "the results went out", [](Scene& s) { ASSERT_TRUE(s.session->SendResults()); } },
        { "the student closed the test window after a failure",
            [](Scene& s) {
                s.windows.SendCancel = true;
                ASSERT_FALSE(s.session->SendResults());
                s.windows.TestWindows[0].open = false;
                s.session->TestWindowClosed();
            } },
        { "the failure closed a test window that held nothing unsent",
            [](Scene& s) {
                s.windows.TestWindows[0].unsentAnswers = false;
                s.windows.SendCancel = true;
                ASSERT_FALSE(s.session->SendResults());
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        Scene s;
        ASSERT_TRUE(s.TakeTheQuiz());
        c.reach(s);
        const ConnectionSocket::SessionStatus status = s.session->Status();
        const qsizetype connections = s.server.Connections().size();
        EXPECT_FALSE(s.session->ResendResults());
        EXPECT_EQ(s.session->Status(), status);
        TestPeers::RunPendingEvents();
        EXPECT_EQ(s.server.Connections().size(), connections);
    }

    // Nor can a session that failed before any quiz arrived.
    TestPeers::TeacherServer teacher;
    teacher.CloseAfterCode = QStringLiteral("REQZ");
    TestPeers::ScriptedWindows w;
    w.QuizChoices = { QStringLiteral("Q1") };
    const auto early = StartSession(teacher, w);
    ASSERT_TRUE(TestPeers::WaitFor([&] { return HasEnded(*early); }));
    EXPECT_FALSE(early->ResendResults());
    EXPECT_FALSE(early->SendResults());
}

} // namespace
