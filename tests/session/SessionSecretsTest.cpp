// The sign-in password and the directory user id live only as long as sending the results again
// may need them, and never reach the log.
#include "peers/QuizSamples.h"
#include "session/SessionFixture.h"
#include "streams/Encryption.h"
#include "support/LogCapture.h"

#include <functional>

namespace {

const QString kUser = QStringLiteral("ann.lee");
const QString kPassword = QStringLiteral("s3cret!");

// A directory sign-in with a typed user name and a password, against a scriptable server.
struct DirectorySession
{
    DirectorySession()
    {
        server.Mode = 4;
        server.LDAPSettings = QStringLiteral("1,1");
        server.BeforeQuiz = { QStringLiteral("STNA:Ann Lee") };
        windows.QuizChoices = { QStringLiteral("Q1") };
        windows.DirectoryAnswers = { { true, kUser, kPassword } };
    }

    void Start() { session = StartSession(server, windows); }

    bool WaitForStatus(ConnectionSocket::SessionStatus status)
    {
        const bool reached = TestPeers::WaitFor([&] { return session->Status() == status; });
        TestPeers::RunPendingEvents();
        return reached;
    }

    bool TakeTheQuiz()
    {
        Start();
        if (!WaitForStatus(ConnectionSocket::kTaking))
            return false;
        TestPeers::AnswerSampleQuiz(*session->theQuiz, *session->theStudent);
        return true;
    }

    bool SecretsKept() const
    {
        return session->LoginInfo.LDAPUserID == kUser && session->LoginInfo.Password == kPassword;
    }
    bool SecretsGone() const
    {
        return session->LoginInfo.LDAPUserID.isEmpty() && session->LoginInfo.Password.isEmpty();
    }

    TestPeers::TeacherServer server;
    TestPeers::ScriptedWindows windows;
    std::unique_ptr<TestableSession> session;
};

// Once the session is over for good the secrets are gone: the results went out, the student
// cancelled, closed the test window, or no test window was ever opened.
TEST(SessionSecrets, ForgottenOnceTheSessionIsOverForGood)
{
    const struct
    {
        const char* end;
        std::function<void(DirectorySession&)> reach;
    } cases[] = {
        { "the results went out",
            [](DirectorySession& d) {
                ASSERT_TRUE(d.TakeTheQuiz());
                EXPECT_TRUE(d.SecretsKept());
                ASSERT_TRUE(d.session->SendResults());
            } },
        { "the student closed the test window",
            [](DirectorySession& d) {
                ASSERT_TRUE(d.TakeTheQuiz());
                d.windows.TestWindows[0].open = false;
                d.session->TestWindowClosed();
            } },
        { "the student closed the test window after a failed upload",
            [](DirectorySession& d) {
                ASSERT_TRUE(d.TakeTheQuiz());
                d.windows.SendCancel = true;
                ASSERT_FALSE(d.session->SendResults());
                EXPECT_TRUE(d.SecretsKept()) << "kept for sending again";
                d.windows.TestWindows[0].open = false;
                d.session->TestWindowClosed();
            } },
        { "Cancel in the connecting window while waiting for the quiz",
            [](DirectorySession& d) {
                d.server.SendQuiz = false;
                d.Start();
                ASSERT_TRUE(d.WaitForStatus(ConnectionSocket::kSigningIn));
                EXPECT_TRUE(d.SecretsKept());
                d.session->Close();
            } },
        { "a failure before any test window opened",
            [](DirectorySession& d) {
                d.server.SendQuiz = false;
                d.server.CloseAfterCode = QStringLiteral("STNE");
                d.Start();
                ASSERT_TRUE(d.WaitForStatus(ConnectionSocket::kFailed));
            } },
        { "a refused name, then Cancel in the sign-in window",
            [](DirectorySession& d) {
                d.server.SignInReplies = { QStringLiteral("NOTF") };
                d.Start();
                ASSERT_TRUE(d.WaitForStatus(ConnectionSocket::kCancelled));
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end);
        DirectorySession d;
        c.reach(d);
        EXPECT_TRUE(d.SecretsGone());
    }
}

// While a failure leaves the answers in the test window, the secrets stay, so that sending them
// again signs in with no window; once they went out, the secrets go.
TEST(SessionSecrets, KeptWhileTheAnswersCanBeSentAgain)
{
    DirectorySession d;
    ASSERT_TRUE(d.TakeTheQuiz());
    d.server.Connections().at(0)->Abort();
    ASSERT_TRUE(TestPeers::WaitFor([&] {
        return d.server.Connections().size() == 2
            && d.server.Connections().at(1)->Lines.contains(QStringLiteral("OKAY:"));
    }));
    ASSERT_TRUE(d.WaitForStatus(ConnectionSocket::kTaking));
    d.server.Connections().at(1)->Abort();
    ASSERT_TRUE(d.WaitForStatus(ConnectionSocket::kFailed));
    EXPECT_TRUE(d.SecretsKept());

    EXPECT_TRUE(d.session->SendResults());
    EXPECT_EQ(d.windows.CallsOf(QStringLiteral("RequestNameLDAPPrompt")).size(), 1) << "asked once only";
    const QStringList lines = PlainLines(d.server.Connections().at(2)->Lines);
    EXPECT_TRUE(lines.contains(QStringLiteral("STNE=") + kUser + QLatin1Char(';') + kPassword));
    EXPECT_TRUE(d.SecretsGone());
}

// A whole directory sign-in, a failed upload, the retry and the successful upload, with every
// logging category switched on: the log holds neither the password nor the user id, plain or
// enciphered.
TEST(SessionSecrets, NothingOfThemReachesTheLog)
{
    LogCapture log(true);
    {
        DirectorySession d;
        ASSERT_TRUE(d.TakeTheQuiz());
        d.windows.SendCancel = true;
        ASSERT_FALSE(d.session->SendResults());
        d.windows.SendCancel = false;
        ASSERT_TRUE(d.session->SendResults());
        qWarning("end of the logged session");
    }
    const QString all = log.All();
    ASSERT_TRUE(all.contains(QStringLiteral("end of the logged session"))) << "the capture works";
    EXPECT_FALSE(all.contains(kPassword));
    EXPECT_FALSE(all.contains(kUser));
    EXPECT_FALSE(all.contains(Encryption::Encrypt(kUser + QLatin1Char(';') + kPassword)));
}

} // namespace
