/*
 * Follows a session from the greeting to the test window and checks what the student is asked and
 * what the server receives. The scripted windows answer from queues filled before Start(), and an
 * empty queue stands for a cancelled window. The server answers by its settings, unless its OnLine
 * handler takes a line over by returning true. Turning SendQuiz off keeps the session at
 * kSigningIn instead of letting it go on to the quiz. Enciphered identities are deciphered before
 * they are compared, so the expected texts can be read.
 */
#include "session/SessionFixture.h"
#include "streams/Encryption.h"

#include <QCoreApplication>
#include <QTranslator>

namespace {

using TestPeers::ScriptedWindows;

TEST_F(SessionTest, GreetingChoiceSignInDownloadAndAcknowledgement)
{
    server.QuizList = QStringLiteral("Algebra;Q1,Geometry;Q2");
    // Replaces the Q1 that SetUp() queued; appended, Q2 would be the second answer and Q1 would be
    // requested.
    windows.QuizChoices = { QStringLiteral("Q2") };
    windows.Names = { { QStringLiteral("Ann"), QString() } };
    Start();
    ASSERT_TRUE(WaitForStatus(ConnectionSocket::kTaking));

    // The whole transcript is compared: an empty e-mail address sends no STEM line.
    EXPECT_EQ(PlainTranscript(), (QStringList { "PLDR:12", "REQZ:Q2,0", "STNE=Ann", "OKAY:" }));
    EXPECT_EQ(session->ServerVersion, 12);
    EXPECT_EQ(session->QuizID(), QStringLiteral("Q2"));
    EXPECT_EQ(windows.Calls.mid(0, 3),
        (QStringList { "Connected", "SelectQuiz Algebra;Q1|Geometry;Q2", "RequestName" }));
    EXPECT_TRUE(windows.Calls.contains(QStringLiteral("Opening")));
    EXPECT_EQ(windows.Calls.mid(windows.Calls.size() - 3),
        (QStringList { "HideConnecting", "ShowTest", "CloseConnecting" }));
    ASSERT_EQ(windows.TestWindows.size(), 1);
    EXPECT_EQ(windows.TestWindows.at(0).quiz, session->theQuiz);
    EXPECT_EQ(windows.TestWindows.at(0).student, session->theStudent);
    EXPECT_TRUE(windows.Messages().isEmpty());
}

TEST_F(SessionTest, QuizNamedInAdvanceNeedsNoChooser)
{
    // SetUp() still queues Q1 for the chooser, so Q7 in the request shows that the queue was not
    // used.
    session->SetQuizID(QStringLiteral("Q7"));
    server.SendQuiz = false;
    Start();
    ASSERT_TRUE(WaitForStatus(ConnectionSocket::kSigningIn));
    EXPECT_TRUE(windows.CallsOf(QStringLiteral("SelectQuiz")).isEmpty());
    EXPECT_EQ(server.Transcript().at(1), QStringLiteral("REQZ:Q7,0"));
}

TEST_F(SessionTest, QuizIdentifierCannotInjectALine)
{
    // Sent unchanged, this would reach the server as two lines, REQZ:Q1 and STOP:,0. Only the line
    // break is taken out; the remaining text stays one identifier, Q1STOP:.
    windows.QuizChoices = { QStringLiteral("Q1\r\nSTOP:") };
    server.SendQuiz = false;
    Start();
    ASSERT_TRUE(WaitForStatus(ConnectionSocket::kSigningIn));
    EXPECT_EQ(server.Transcript().at(1), QStringLiteral("REQZ:Q1STOP:,0"));
}

TEST_F(SessionTest, CancelledChooserSendsStopAndReturnsHome)
{
    windows.QuizChoices.clear();
    Start();
    ASSERT_TRUE(WaitForStatus(ConnectionSocket::kCancelled));
    ASSERT_TRUE(TestPeers::WaitFor([&] { return session->state() == QAbstractSocket::UnconnectedState; }));
    // The server reads STOP: in its own turn, possibly after the session has closed its side, so
    // the transcript is compared only once the line is there.
    ASSERT_TRUE(WaitForServerLine(QStringLiteral("STOP:")));
    EXPECT_EQ(server.Transcript(), (QStringList { "PLDR:12", "STOP:" }));
    EXPECT_EQ(windows.Calls,
        (QStringList { "Connected", "SelectQuiz Algebra;Q1", "CloseConnecting", "ShowStartWindow" }));
}

// Every sign-in mode, for servers below and from version 7: which windows are shown and which
// identity lines go out (enciphered ones shown decrypted as "STNE=...").
TEST_F(SessionTest, SignInModes)
{
    struct Case
    {
        const char* name;
        // From 7 on the identity goes out enciphered as STNE, with the e-mail address in STEM;
        // below 7 it goes out plain as STNA and the address is left out.
        int version;
        int mode;
        // Pairs of name and flag: "Ann;0,Bob;1" reaches the window as "Ann|Bob*", the star coming
        // from the 1.
        QString classList;
        // Two numbers: the first is the name mode, where 0 offers a list and 1 and 2 a prompt; the
        // second tells whether the window asks for a password.
        QString ldap;
        QString directoryList;
        QList<ScriptedWindows::NameAnswer> names;
        QStringList listAnswers;
        QList<ScriptedWindows::DirectoryAnswer> directoryAnswers;
        QStringList windowsShown;
        QStringList identityLines;
    };
    // With "1,0" the password the window returned is left out and "jdoe" is sent; with "1,1" an
    // empty password still leaves its separator, "jdoe;".
    const QList<Case> cases = {
        { "typed name, old server", 6, 1, {}, {}, {}, { { "Ann Lee", "ann@school.test" } }, {}, {},
            { "RequestName" }, { "STNA:Ann Lee" } },
        { "typed name with e-mail", 7, 1, {}, {}, {}, { { "Ann Lee", "ann@school.test" } }, {}, {},
            { "RequestName" }, { "STNE=Ann Lee", "STEM=ann@school.test" } },
        { "typed name without e-mail", 12, 1, {}, {}, {}, { { "J\u00fcrgen", "" } }, {}, {},
            { "RequestName" }, { QStringLiteral("STNE=J\u00fcrgen") } },
        { "class list with password", 12, 2, "Ann;0,Bob;1", {}, {}, {}, { "Bob;secret" }, {},
            { "RequestNameList Ann|Bob*" }, { "STNE=Bob;secret" } },
        // Everything after the name's separator is the password, further ";" included.
        { "class list, password holding separators", 12, 2, "Ann;0,Bob;1", {}, {}, {}, { "Bob;pa;ss;" }, {},
            { "RequestNameList Ann|Bob*" }, { "STNE=Bob;pa;ss;" } },
        { "class list without password", 12, 2, "Ann;0,Bob;1", {}, {}, {}, { "Ann" }, {},
            { "RequestNameList Ann|Bob*" }, { "STNE=Ann" } },
        { "class list, old server", 5, 2, "Ann;0,Bob;1", {}, {}, {}, { "Bob;secret" }, {},
            { "RequestNameList Ann|Bob*" }, { "STNA:Bob;secret" } },
        { "no name", 12, 3, {}, {}, {}, {}, {}, {}, {}, {} },
        { "directory list with password", 12, 4, {}, "0,1", "Ann Lee;uid=ann,Bob;uid=bob", {}, {},
            { { true, "uid=bob", "pw" } }, { "RequestNameLDAPList Ann Lee=uid=ann|Bob=uid=bob password" },
            { "STNE=uid=bob;pw" } },
        { "directory prompt without password", 12, 4, {}, "1,0", {}, {}, {}, { { true, "jdoe", "ignored" } },
            { "RequestNameLDAPPrompt" }, { "STNE=jdoe" } },
        { "directory prompt, password left empty", 12, 4, {}, "1,1", {}, {}, {}, { { true, "jdoe", "" } },
            { "RequestNameLDAPPrompt password" }, { "STNE=jdoe;" } },
        { "directory name mode 2 waits for the list, then prompts", 12, 4, {}, "2,1", {}, {}, {},
            { { true, "jdoe", "pw" } }, { "RequestNameLDAPPrompt password" }, { "STNE=jdoe;pw" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestPeers::TeacherServer teacher;
        teacher.Version = c.version;
        teacher.Mode = c.mode;
        teacher.ClassList = c.classList;
        teacher.LDAPSettings = c.ldap;
        teacher.DirectoryList = c.directoryList;
        teacher.SendQuiz = false;
        // The case is recognised by the start of its name, so renaming it in the table means
        // changing this test too.
        if (QString(c.name).startsWith(QLatin1String("directory name mode 2"))) {
            // The list comes although the name mode asks for typing: the prompt is shown.
            teacher.OnLine
                = [](TestPeers::TeacherConnection& connection, const QString& code, const QString&) {
                      if (code != QLatin1String("REQZ"))
                          return false;
                      // Mode, settings and list go out in one write; returning true then keeps the
                      // server from adding its own sign-in lines.
                      connection.SendRaw("QMDE:4\r\nLDAP:2,1\r\nLDPL:Ann;uid=ann\r\n");
                      return true;
                  };
        }
        TestPeers::ScriptedWindows w;
        w.QuizChoices = { QStringLiteral("Q1") };
        w.Names = c.names;
        w.ListAnswers = c.listAnswers;
        w.DirectoryAnswers = c.directoryAnswers;
        const auto caseSession = StartSession(teacher, w);
        TestableSession& s = *caseSession;
        ASSERT_TRUE(
            TestPeers::WaitFor([&] { return s.Status() == ConnectionSocket::kSigningIn || HasEnded(s); }));
        TestPeers::RunPendingEvents();
        EXPECT_EQ(s.Status(), ConnectionSocket::kSigningIn);

        QStringList shown;
        for (const QString& call : w.Calls) {
            if (call.startsWith(QLatin1String("Request")))
                shown.append(call);
        }
        EXPECT_EQ(shown, c.windowsShown);

        QStringList identity;
        // Enciphered lines get a "=" and plain ones keep their colon, so the table can tell
        // "STNE=Bob;secret" from "STNA:Bob;secret".
        for (const QString& line : teacher.Transcript()) {
            if (line.startsWith(QLatin1String("STNE:")) || line.startsWith(QLatin1String("STEM:")))
                identity.append(line.left(4) + QLatin1Char('=') + Encryption::Decrypt(line.mid(5)));
            else if (line.startsWith(QLatin1String("STNA:")))
                identity.append(line);
        }
        EXPECT_EQ(identity, c.identityLines);
        // Older servers are left out because they get the identity plain: version 5 receives
        // "STNA:Bob;secret".
        if (c.version >= 7) {
            for (const QString& line : teacher.Transcript())
                EXPECT_FALSE(line.contains(QLatin1String("secret")) || line.contains(QLatin1String(";pw")))
                    << "no password in plain";
        }
    }
}

TEST_F(SessionTest, DirectorySignInRefusedForOldServerWithoutWindowOrMessage)
{
    server.Version = 6;
    server.Mode = 4;
    server.LDAPSettings = QStringLiteral("1,1");
    // An answer is queued, so the cancellation comes from the session's refusal and not from an
    // empty queue.
    windows.DirectoryAnswers = { { true, QStringLiteral("jdoe"), QStringLiteral("pw") } };
    Start();
    ASSERT_TRUE(WaitForStatus(ConnectionSocket::kCancelled));
    ASSERT_TRUE(WaitForServerLine(QStringLiteral("STOP:")));
    // The quiz is requested before the mode is known, so REQZ still goes out and STOP: follows
    // where the identity would be.
    EXPECT_EQ(server.Transcript(), (QStringList { "PLDR:12", "REQZ:Q1,0", "STOP:" }));
    EXPECT_TRUE(windows.CallsOf(QStringLiteral("RequestNameLDAPPrompt")).isEmpty());
    EXPECT_TRUE(windows.Messages().isEmpty());
}

TEST_F(SessionTest, SignInLinesOfAnotherModeAreDropped)
{
    // An unknown mode asks nothing; lines of other modes are dropped; the next mode line counts.
    server.OnLine = [](TestPeers::TeacherConnection& connection, const QString& code, const QString&) {
        if (code != QLatin1String("REQZ"))
            return false;
        // STLI belongs to mode 2, LDAP and LDPL to mode 4; they arrive while mode 5 is in force
        // and must leave nothing behind when QMDE:1 asks for a typed name.
        connection.SendRaw("QMDE:5\r\nSTLI:Ann;1\r\nLDAP:1,1\r\nLDPL:A;uid=a\r\nQMDE:1\r\n");
        return true;
    };
    server.SendQuiz = false;
    Start();
    ASSERT_TRUE(WaitForStatus(ConnectionSocket::kSigningIn));
    EXPECT_EQ(windows.CallsOf(QStringLiteral("RequestName")).size(), 1);
    EXPECT_TRUE(windows.CallsOf(QStringLiteral("RequestNameList")).isEmpty());
    EXPECT_TRUE(session->LoginInfo.ListOfStudentNames.isEmpty());
    // LDAP:1,1 would have set this to 1.
    EXPECT_EQ(session->LoginInfo.LDAPNameMode, 0);
    EXPECT_EQ(session->LoginInfo.NameMode, 1);
}

TEST_F(SessionTest, LinesThatArriveDuringAModalWindowAreReadWhenItReturns)
{
    // The server answers the identity with nothing: only the lines sent while the name window
    // was open can move the session on.
    server.OnLine = [](TestPeers::TeacherConnection&, const QString& code, const QString&) {
        return code == QLatin1String("STNE");
    };
    // Runs inside the call that shows the window, so the session is still waiting for the name at
    // this point.
    windows.DuringModal = [&](const QString& window) {
        if (window != QLatin1String("RequestName"))
            return;
        server.Connections().at(0)->SendRaw("DSSH:x\r\nSTNA:Server Name\r\nDSHO:1\r\n");
        // The lines have to be in the socket before the window returns; otherwise they would be
        // read as ordinary later input and the test would show nothing.
        TestPeers::WaitFor([&] { return session->bytesAvailable() > 0; });
    };
    Start();
    // DSHO:1 is the last of the three lines, so its effect means that the two before it were read
    // as well.
    ASSERT_TRUE(TestPeers::WaitFor([&] { return session->ResultsCurrentlyVisible(); }));
    EXPECT_EQ(session->Status(), ConnectionSocket::kSigningIn);
    EXPECT_EQ(session->LoginInfo.Name, QStringLiteral("Server Name"));
    EXPECT_EQ(windows.CallsOf(QStringLiteral("ShowResults")), QStringList { "ShowResults 1" });
}

TEST_F(SessionTest, RefusalsAskAgain)
{
    struct Case
    {
        const char* reply;
        QString title;
        QString explanation;
    };
    // The code is matched without regard to case or to a colon at the end: PSIN and psin: give the
    // same message.
    const Case cases[] = {
        { "PSIN", "Incorrect Password",
            "The password you entered is incorrect. Please make sure you are typing it correctly and try "
            "again." },
        { "psin:", "Incorrect Password",
            "The password you entered is incorrect. Please make sure you are typing it correctly and try "
            "again." },
        { "ALRE", "A student with that name has already taken the assessment.",
            "Try again with a different name." },
        { "NOTF", "LDAP Login Failed",
            "You could not be logged in. Please be sure you are enting your user name correctly." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        TestPeers::TeacherServer teacher;
        teacher.Mode = 2;
        teacher.ClassList = QStringLiteral("Ann;1,Bob;1");
        // There is one refusal only: the second identity gets none, so the session stays at
        // kSigningIn.
        teacher.SignInReplies = { QString::fromLatin1(c.reply) };
        teacher.SendQuiz = false;
        TestPeers::ScriptedWindows w;
        w.QuizChoices = { QStringLiteral("Q1") };
        w.ListAnswers = { QStringLiteral("Ann;wrong"), QStringLiteral("Ann;right") };
        const auto caseSession = StartSession(teacher, w);
        TestableSession& s = *caseSession;
        // value(0) gives an empty entry while no connection has come in, where at(0) would be out
        // of range; the count of 2 means that the second try has arrived.
        ASSERT_TRUE(TestPeers::WaitFor([&] {
            return teacher.Connections().value(0) && teacher.Connections().at(0)->IdentitiesReceived == 2;
        }));
        TestPeers::RunPendingEvents();
        EXPECT_EQ(s.Status(), ConnectionSocket::kSigningIn);
        EXPECT_EQ(w.Messages(), QStringList { c.title + QStringLiteral(" | ") + c.explanation });
        EXPECT_EQ(w.CallsOf(QStringLiteral("RequestNameList")).size(), 2) << "asked again with nothing kept";
        QStringList identities;
        for (const QString& line : teacher.Transcript()) {
            if (line.startsWith(QLatin1String("STNE:")))
                identities.append(Encryption::Decrypt(line.mid(5)));
        }
        EXPECT_EQ(identities, (QStringList { "Ann;wrong", "Ann;right" }));
    }
}

// A translation of the "name taken" title that names the student, as some languages do.
class AlreadyTookTranslator : public QTranslator
{
public:
    // A QTranslator that has loaded no file calls itself empty; without this, installTranslator()
    // would treat it as having nothing to offer.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        if (QLatin1String(context) == QLatin1String("ConnectionSocket")
            && QLatin1String(sourceText) == QLatin1String("kConnectionSocket_AlreadyTook"))
            return QStringLiteral("%x has already taken the assessment.");
        // A null string tells Qt that this translator has no text, so the lookup goes on past it.
        return QString();
    }
};

TEST_F(SessionTest, NameTakenTitleNamesTheStudentAsTheServerKnowsIt)
{
    AlreadyTookTranslator translator;
    QCoreApplication::installTranslator(&translator);
    server.OnLine = [](TestPeers::TeacherConnection& connection, const QString& code, const QString&) {
        if (code != QLatin1String("STNE"))
            return false;
        // The name comes before the refusal, so %x becomes Ann B. Lee and not the typed Ann.
        connection.SendRaw("STNA:Ann B. Lee\r\nALRE\r\n");
        return true;
    };
    windows.Names = { { QStringLiteral("Ann"), QString() } }; // the second window is cancelled
    Start();
    // Kept in a variable so that the translator is removed before a failed ASSERT can leave the
    // test.
    const bool ended = WaitForStatus(ConnectionSocket::kCancelled);
    QCoreApplication::removeTranslator(&translator);
    ASSERT_TRUE(ended);
    EXPECT_EQ(windows.Messages(),
        QStringList { "Ann B. Lee has already taken the assessment. | Try again with a different name." });
}

TEST_F(SessionTest, CancelWhenAskedAgainSendsStop)
{
    server.SignInReplies = { QStringLiteral("PSIN") };
    windows.Names = { { QStringLiteral("Ann"), QString() } }; // the second window is cancelled
    Start();
    ASSERT_TRUE(WaitForStatus(ConnectionSocket::kCancelled));
    ASSERT_TRUE(WaitForServerLine(QStringLiteral("STOP:")));
    EXPECT_EQ(windows.CallsOf(QStringLiteral("RequestName")).size(), 2);
    // The message is that of the refusal; cancelling adds none.
    EXPECT_EQ(windows.Messages().size(), 1);
    EXPECT_EQ(
        windows.Calls.mid(windows.Calls.size() - 2), (QStringList { "CloseConnecting", "ShowStartWindow" }));
}

TEST_F(SessionTest, ServerNameIsKeptAndGoesToTheRecord)
{
    server.BeforeQuiz = { QStringLiteral("STNA:Ann B. Lee") };
    server.SendQuiz = false;
    Start();
    // The line changes no status that could be waited for, so the name itself is polled.
    ASSERT_TRUE(TestPeers::WaitFor([&] { return session->LoginInfo.Name == QStringLiteral("Ann B. Lee"); }));
    EXPECT_EQ(session->Status(), ConnectionSocket::kSigningIn);
}

} // namespace
