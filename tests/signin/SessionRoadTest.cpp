/*
 * Runs whole sign-in sessions against a scripted teacher server, from connecting through the quiz
 * and name sheets to the test window, and once on to sending the results. A test sets the server's
 * mode, lists and replies, queues its answers in the sheet driver, and only then starts the road,
 * since the sheets come up while the session is running. Afterwards it compares the lines the
 * server received, the sheets as the driver saw them, the messages reported and the calls made to
 * the session's windows. Several tests also search the program's log for names and passwords.
 */
#include "SignInRoadDriver.h"
#include "SignInTestSupport.h"
#include "peers/QuizSamples.h"
#include "program/DesktopSessionRoutes.h"
#include "signin/ConnectingSession.h"
#include "support/LogCapture.h"
#include "support/Named.h"
#include "support/ScriptedReporter.h"
#include "testwindow/winTest.h"
#include "ui/CPEditFieldBig.h"
#include "util/LangConstants.h"

#include <QPointer>
#include <QTimer>

using SignInRoad::Road;
using SignInRoad::SheetDriver;
using TestPeers::WaitFor;

namespace {

// The log capture is declared first, so it is built before the road and driver and destroyed after
// them, and catches what they log from start to end.
class SessionRoadTest : public SignInWindowTest
{
protected:
    // Everything that reached the program's log during the road.
    LogCapture log { true };
    ScriptedReporter reporter;
    Road road;
    SheetDriver driver;

    // Keeps only the text of each reported call, in the order reported; an empty list means the
    // student was told nothing.
    QStringList Messages() const
    {
        QStringList messages;
        for (const ScriptedReporter::Call& call : reporter.calls)
            messages.append(call.message);
        return messages;
    }

    // The end of a road that reached the test window: the windows of the session are gone.
    void ExpectReachedTheTestWindow()
    {
        // Has to stop here on failure, because the quiz is dereferenced below.
        ASSERT_TRUE(road.shownQuiz) << "the test window was not asked for";
        // The acknowledgement follows the test window's opening.
        EXPECT_TRUE(WaitFor([&] { return road.Transcript().contains(QStringLiteral("OKAY:")); }));
        EXPECT_TRUE(TestPeers::SampleQuizMatches(*road.shownQuiz));
        EXPECT_FALSE(road.StartWindowUp());
        // Each queued answer must have been used; one left over means the session skipped a sheet
        // the test expected.
        EXPECT_TRUE(driver.Done()) << driver.Left() << " sheets never came up";
        EXPECT_EQ(FrontWindow<winConnecting>(), nullptr);
        EXPECT_TRUE(road.windows.Calls.contains(QStringLiteral("Opening")));
        // These are the bars' scales, not byte counts: the download is shown in thousandths and
        // the opening in hundredths.
        EXPECT_EQ(road.windows.DownloadMaximum, 1000);
        EXPECT_EQ(road.windows.OpeningMaximum, 100);
    }
};

TEST_F(SessionRoadTest, TypedNameFromConnectingToTheTestWindow)
{
    // Rows count from 0, so this asks for Q2 in the transcript below.
    driver.ChooseQuiz(1);
    // The semicolon and the comma part fields and entries in the lines and lists exchanged with
    // the server, so they are dropped from what is typed: Ann;Lee goes out as AnnLee.
    driver.TypeName(QStringLiteral("Ann;Lee"), QStringLiteral("ann,lee@school.test"));
    road.Start();
    ASSERT_TRUE(road.WaitForEnd());
    ExpectReachedTheTestWindow();
    // The driver notes each sheet as it finds it, before answering, which is why the name is still
    // empty here.
    EXPECT_EQ(driver.Seen,
        (QStringList { QStringLiteral("quizzes 2 parent 1"), QStringLiteral("name \"\" begin 0 parent 1") }));
    EXPECT_EQ(road.Transcript(),
        (QStringList { QStringLiteral("PLDR:12"), QStringLiteral("REQZ:Q2,0"), QStringLiteral("STNE=AnnLee"),
            QStringLiteral("STEM=annlee@school.test"), QStringLiteral("OKAY:") }));
    EXPECT_EQ(road.shownStudent->Name, QStringLiteral("AnnLee"));
    EXPECT_TRUE(Messages().isEmpty());
    // The connecting window told the student how far the session had come.
    EXPECT_EQ(road.windows.Calls.mid(0, 4),
        (QStringList { QStringLiteral("Connected"), QStringLiteral("Downloading"), QStringLiteral("Opening"),
            QStringLiteral("Hide") }));
}

TEST_F(SessionRoadTest, ANameAlreadyTakenAsksAgainWithAnEmptyWindow)
{
    // The one scripted reply answers the first sign-in; with the list used up, the second sign-in
    // is accepted.
    road.server.SignInReplies = { QStringLiteral("ALRE:") };
    driver.ChooseQuiz(0);
    // With no address typed, no STEM line is sent, as the transcript below shows.
    driver.TypeName(QStringLiteral("Ann"), QString());
    driver.TypeName(QStringLiteral("Ann B"), QString());
    road.Start();
    ASSERT_TRUE(road.WaitForEnd());
    ExpectReachedTheTestWindow();
    // Index 2 is the second name window, after the quiz chooser and the first one.
    // QStringList::value gives an empty string if it never came up, so the check fails without
    // reading past the end.
    EXPECT_EQ(driver.Seen.value(2), QStringLiteral("name \"\" begin 0 parent 1"));
    EXPECT_EQ(Messages(),
        QStringList { QStringLiteral("A student with that name has already taken the assessment.") });
    // Only the name is sent again; the quiz is asked for once and stays chosen.
    EXPECT_EQ(road.Transcript(),
        (QStringList { QStringLiteral("PLDR:12"), QStringLiteral("REQZ:Q1,0"), QStringLiteral("STNE=Ann"),
            QStringLiteral("STNE=Ann B"), QStringLiteral("OKAY:") }));
}

TEST_F(SessionRoadTest, ClassListWithAWrongPasswordFirst)
{
    // Mode 2 brings up the class list in place of the typed name window.
    road.server.Mode = 2;
    // Entries are parted by commas, and the digit after the semicolon tells whether the name needs
    // a password: Ann does, Bo does not.
    road.server.ClassList = QStringLiteral("Ann;1,Bo;0");
    road.server.SignInReplies = { QStringLiteral("PSIN:") };
    driver.ChooseQuiz(0);
    driver.ChooseClassName(0, QStringLiteral("wrong"));
    driver.ChooseClassName(0, QStringLiteral("s3cret pw"));
    road.Start();
    ASSERT_TRUE(road.WaitForEnd());
    ExpectReachedTheTestWindow();
    // The window opened again from the start: nothing selected, no password row.
    EXPECT_EQ(driver.Seen.mid(1),
        (QStringList { QStringLiteral("class list 2 selected -1 password shown 0"),
            QStringLiteral("class list 2 selected -1 password shown 0") }));
    EXPECT_EQ(Messages(), QStringList { LangConstants::kDialogs_IncorrectPassword() });
    EXPECT_EQ(road.Transcript(),
        (QStringList { QStringLiteral("PLDR:12"), QStringLiteral("REQZ:Q1,0"),
            QStringLiteral("STNE=Ann;wrong"), QStringLiteral("STNE=Ann;s3cret pw"),
            QStringLiteral("OKAY:") }));

    // Neither the passwords nor the identity lines reached the log.
    const QString logged = log.All();
    // The encrypted form is searched for as well as the plain ones, since either could end up in a
    // log. This is a plain substring search, so a new log text containing the word wrong would
    // fail it too.
    for (const QString& secret : { QStringLiteral("wrong"), QStringLiteral("s3cret"), QStringLiteral("Ann;"),
             Encryption::Encrypt(QStringLiteral("Ann;s3cret pw")), QStringLiteral("STNE") })
        EXPECT_FALSE(logged.contains(secret)) << secret.toStdString();
}

TEST_F(SessionRoadTest, ClassListNameWithoutPassword)
{
    road.server.Mode = 2;
    road.server.ClassList = QStringLiteral("Ann;1,Bo;0");
    driver.ChooseQuiz(0);
    // Bo's entry ends in 0, so the identity line is the name alone, with no semicolon or password
    // after it.
    driver.ChooseClassName(1, QString());
    road.Start();
    ASSERT_TRUE(road.WaitForEnd());
    ExpectReachedTheTestWindow();
    EXPECT_EQ(road.Transcript().value(2), QStringLiteral("STNE=Bo"));
}

TEST_F(SessionRoadTest, DirectoryListWithAFailedSignInFirst)
{
    road.server.Mode = 4;
    // The first number chooses between picking from a list (0) and typing a user name (1); the
    // second tells whether a password goes with it. The prompt test below uses the other pairs.
    road.server.LDAPSettings = QStringLiteral("0,1");
    // Two entries share the shown name, so only the part after the semicolon tells them apart.
    // That part is what is sent: row 0 gives uid=alee and row 1 gives uid=alee2.
    road.server.DirectoryList = QStringLiteral("Ann Lee;uid=alee,Ann Lee;uid=alee2,Bo;uid=bo");
    road.server.SignInReplies = { QStringLiteral("NOTF:") };
    driver.ChooseQuiz(0);
    driver.ChooseDirectoryName(0, QStringLiteral("bad"));
    driver.ChooseDirectoryName(1, QStringLiteral("dir pw"));
    road.Start();
    ASSERT_TRUE(road.WaitForEnd());
    ExpectReachedTheTestWindow();
    EXPECT_EQ(driver.Seen.mid(1),
        (QStringList { QStringLiteral("directory list 3 selected -1 password \"\""),
            QStringLiteral("directory list 3 selected -1 password \"\"") }));
    EXPECT_EQ(Messages(), QStringList { LangConstants::kChooseName_LDAPLoginFailed() });
    EXPECT_EQ(road.Transcript(),
        (QStringList { QStringLiteral("PLDR:12"), QStringLiteral("REQZ:Q1,0"),
            QStringLiteral("STNE=uid=alee;bad"), QStringLiteral("STNE=uid=alee2;dir pw"),
            QStringLiteral("OKAY:") }));
    const QString logged = log.All();
    // Looking for uid=alee covers both sign-ins, as it is also the beginning of uid=alee2.
    for (const QString& secret : { QStringLiteral("dir pw"), QStringLiteral("uid=alee") })
        EXPECT_FALSE(logged.contains(secret)) << secret.toStdString();
}

TEST_F(SessionRoadTest, DirectoryPromptWithAndWithoutAPassword)
{
    struct Case
    {
        const char* settings;
        const char* identity;
    };
    for (const Case& c : { Case { "1,1", "STNE=alee;p w" }, Case { "1,0", "STNE=alee" } }) {
        SCOPED_TRACE(c.settings);
        // Each case needs a session of its own, so it makes its own road and driver and leaves the
        // fixture's unused.
        Road another;
        another.server.Mode = 4;
        another.server.LDAPSettings = QString::fromLatin1(c.settings);
        SheetDriver steps;
        steps.ChooseQuiz(0);
        // The colon is dropped from the user name, as it ends the code in lines such as REQZ:, so
        // a:lee is sent as alee. The password is offered in both cases, but with the settings 1,0
        // it must not be sent.
        steps.PromptDirectory(QStringLiteral("a:lee"), QStringLiteral("p w"));
        another.Start();
        ASSERT_TRUE(another.WaitForEnd());
        ASSERT_TRUE(another.shownQuiz);
        EXPECT_EQ(another.Transcript().value(2), QString::fromLatin1(c.identity));
        FlushDeletes();
    }
    EXPECT_FALSE(log.All().contains(QStringLiteral("p w")));
}

TEST_F(SessionRoadTest, CancelInASheetStopsTheSession)
{
    // Round 0 cancels the quiz chooser; round 1 chooses a quiz first and cancels the name window
    // that follows.
    for (const int sheet : { 0, 1 }) {
        SCOPED_TRACE(sheet);
        // The round before brought the start window back, so it is closed here; otherwise the
        // check that it returns would prove nothing in the second round.
        CloseStartWindow();
        Road another;
        SheetDriver steps;
        if (sheet == 1)
            steps.ChooseQuiz(0);
        steps.CancelSheet();
        another.Start();
        ASSERT_TRUE(another.WaitForEnd());
        EXPECT_FALSE(another.shownQuiz);
        EXPECT_TRUE(another.StartWindowUp());
        EXPECT_EQ(FrontWindow<winConnecting>(), nullptr);
        // The line reaches the server some time after the road has ended, so the test waits for it
        // before checking that it came last.
        ASSERT_TRUE(WaitFor([&] { return another.Transcript().contains(QStringLiteral("STOP:")); }));
        EXPECT_EQ(another.Transcript().last(), QStringLiteral("STOP:"));
        FlushDeletes();
    }
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(SessionRoadTest, TheConnectingWindowsCancelDropsTheSessionWithoutALine)
{
    // The quiz block is announced and only partly sent: the student gives up during the download.
    road.server.OnLine = [](TestPeers::TeacherConnection& connection, const QString& code, const QString&) {
        // Returning false leaves a line to the server's usual answer, so the session runs normally
        // up to the name; returning true means the line has been answered here.
        if (code != QLatin1String("STNE"))
            return false;
        // Announces 100000 bytes, of which only 4000 follow, so the download cannot finish before
        // Cancel is pushed.
        connection.SendRaw("QSTR:100000,100000,nogzip\r\n");
        connection.SendInPieces(QByteArray(4000, 'x'), 1000);
        return true;
    };
    driver.ChooseQuiz(0);
    driver.TypeName(QStringLiteral("Ann"), QString());
    road.Start();
    QPointer<winConnecting> window = FrontWindow<winConnecting>();
    // The bar counts thousandths, so 4000 of 100000 bytes give 40: all that was sent has arrived.
    // The QPointer is tested first in case the window is gone.
    ASSERT_TRUE(
        WaitFor([&] { return window && Named<QProgressBar>(window, "ProgressBar1")->value() >= 40; }));
    EXPECT_EQ(Named<QProgressBar>(window, "ProgressBar1")->maximum(), 1000);
    // Taken just before Cancel, so that any line sent because of it would show up as a difference.
    const QStringList before = road.Transcript();
    Named<CPPushButton>(window, "btnCancel")->Push();
    EXPECT_TRUE(road.StartWindowUp());
    // The server sees the connection close instead of a STOP: line, unlike after a Cancel in a
    // sheet.
    ASSERT_TRUE(WaitFor([&] { return !road.server.Connections().first()->IsOpen(); }));
    EXPECT_EQ(road.Transcript(), before) << "nothing is sent on Cancel";
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_FALSE(road.shownQuiz);
}

TEST_F(SessionRoadTest, WindowsClosedUnderASheetLeaveNothingBehind)
{
    // While the name window is up, the program closes every window but the start window, as a
    // failing session does, and deletes them at once: the sheet answers Cancel, and nothing
    // touches the deleted windows.
    QPointer<winRequestName> sheet;
    driver.ChooseQuiz(0);
    // A step that returns false is not finished and is tried again; this one waits that way until
    // the name window is visible.
    driver.Add([&] {
        sheet = FrontWindow<winRequestName>();
        if (!sheet || !sheet->isVisible())
            return false;
        // A name is typed first, so that its absence from the transcript shows it was held back
        // and not merely missing.
        QTest::keyClicks(Named<CPEditFieldBig>(sheet, "fldName"), QStringLiteral("Ann"));
        road.windows.CloseAllButStartWindow(false);
        // Flushing inside the step destroys the windows while the session is still waiting for the
        // sheet's answer, which is the situation under test.
        FlushDeletes();
        return true;
    });
    road.Start();
    ASSERT_TRUE(road.WaitForEnd());
    EXPECT_TRUE(sheet.isNull());
    EXPECT_EQ(FrontWindow<winConnecting>(), nullptr);
    EXPECT_FALSE(road.shownQuiz);
    // The empty answer is a cancelled sign-in: the name never went out.
    ASSERT_TRUE(WaitFor([&] { return road.Transcript().contains(QStringLiteral("STOP:")); }));
    EXPECT_EQ(road.Transcript(),
        (QStringList { QStringLiteral("PLDR:12"), QStringLiteral("REQZ:Q1,0"), QStringLiteral("STOP:") }));
}

TEST_F(SessionRoadTest, TheResultsGoOutWithTheSendingWindow)
{
    driver.ChooseQuiz(0);
    driver.TypeName(QStringLiteral("Ann"), QString());
    road.Start();
    ASSERT_TRUE(road.WaitForEnd());
    ASSERT_TRUE(road.shownQuiz);
    TestPeers::AnswerSampleQuiz(*road.shownQuiz, *road.shownStudent);
    // SendResults returns after the sending window has closed, so the window can be looked for
    // right away and must not be found.
    EXPECT_TRUE(road.session->SendResults());
    EXPECT_EQ(FrontWindow<winSendProgress>(), nullptr);
    const QStringList calls = road.windows.Calls;
    EXPECT_TRUE(calls.contains(QStringLiteral("SendProgressShow")));
    EXPECT_TRUE(calls.contains(QStringLiteral("SendProgressMax")));
    EXPECT_TRUE(calls.contains(QStringLiteral("SendProgressClose")));
    // The results may reach the server after SendResults has returned, so the test waits for the
    // block before counting the RSTR: lines.
    ASSERT_TRUE(WaitFor([&] { return !road.server.Connections().first()->Blocks.isEmpty(); }));
    EXPECT_TRUE(road.Transcript().filter(QStringLiteral("RSTR:")).size() == 1);
}

TEST_F(SessionRoadTest, FromTheStartWindowToTheTestWindowAndBackOnCancel)
{
    // The program's own routes: the start window's Connect makes a session with the desktop
    // session windows and hands it to the connecting window, which hands it to the test window.
    DesktopSessionRoutes routes;
    // The routes and the port have to be in place before Connect is pushed: the routes make the
    // session, and the port leads it to this test's server.
    PellidorGlobal::SetRoutes(&routes);
    qputenv("PELLIDOR_SESSION_PORT", QByteArray::number(road.server.Port()));

    driver.ChooseQuiz(1);
    driver.TypeName(QStringLiteral("Ann"), QString());
    winMainWindow* start = winMainWindow::Shared();
    start->show();
    Named<CPEditFieldBig>(start, "fldServerAddress")->setText(QStringLiteral("127.0.0.1"));
    Named<CPPushButton>(start, "btnConnect")->Push();
    EXPECT_FALSE(StartWindowShown()) << "the start window hands over";
    ASSERT_NE(FrontWindow<winConnecting>(), nullptr);
    const std::shared_ptr<ConnectingSession> session = FrontWindow<winConnecting>()->Session();
    ASSERT_NE(session, nullptr);
    // The test window can be up before it has its quiz, so both are waited for; the checks below
    // dereference the quiz.
    ASSERT_TRUE(
        WaitFor([&] { return FrontWindow<winTest>() != nullptr && FrontWindow<winTest>()->TheQuiz(); }));
    EXPECT_TRUE(TestPeers::SampleQuizMatches(*FrontWindow<winTest>()->TheQuiz()));
    // The test window holds its session under another type, so the pointer is cast before
    // comparing it with the one taken from the connecting window.
    EXPECT_EQ(std::dynamic_pointer_cast<ConnectingSession>(FrontWindow<winTest>()->Session()), session)
        << "the test window holds the session that downloaded its quiz";
    ASSERT_TRUE(WaitFor([&] { return road.Transcript().contains(QStringLiteral("OKAY:")); }));
    EXPECT_EQ(road.Transcript(),
        (QStringList { QStringLiteral("PLDR:12"), QStringLiteral("REQZ:Q2,0"), QStringLiteral("STNE=Ann"),
            QStringLiteral("OKAY:") }));
    EXPECT_EQ(FrontWindow<winConnecting>(), nullptr);

    // While the test window holds its answers, Connect starts nothing.
    FlushDeletes();
    // Counted now, so that the last check can show that neither the refused Connect nor the
    // cancelled one reached the server.
    const int connections = static_cast<int>(road.server.Connections().size());
    // Fetched again because the flush above may have deleted the window that the earlier pointer
    // named.
    start = winMainWindow::Shared();
    start->show();
    Named<CPEditFieldBig>(start, "fldServerAddress")->setText(QStringLiteral("127.0.0.1"));
    Named<CPPushButton>(start, "btnConnect")->Push();
    EXPECT_EQ(FrontWindow<winConnecting>(), nullptr);
    EXPECT_TRUE(Messages().contains(winMainWindow::kMainWindow_AnswersNotSent()));

    // Once the test window is gone, again, and the connecting window's Cancel before the
    // connection: the start window returns.
    QPointer<winTest> test = FrontWindow<winTest>();
    // The window has to be gone, not just closed, before Connect is pushed again, as its unsent
    // answers would have the push refused once more.
    test->CloseMyself();
    FlushDeletes();
    Named<CPPushButton>(start, "btnConnect")->Push();
    ASSERT_NE(FrontWindow<winConnecting>(), nullptr);
    // Held in a QPointer because Cancel may delete the connecting window and its timer with it;
    // the check below accepts either a deleted or a stopped timer.
    QPointer<QTimer> connectTimer = Named<QTimer>(FrontWindow<winConnecting>(), "Timer1");
    ASSERT_TRUE(connectTimer->isActive());
    Named<CPPushButton>(FrontWindow<winConnecting>(), "btnCancel")->Push();
    EXPECT_TRUE(StartWindowShown());
    // Going back to the start window must not be taken for the last window closing and end the
    // program.
    EXPECT_EQ(quitRequests, 0);
    // The timer that connects stopped before it fired, and nothing else connects.
    EXPECT_TRUE(connectTimer.isNull() || !connectTimer->isActive());
    EXPECT_EQ(road.server.Connections().size(), connections) << "no connection after Cancel";

    // Both settings outlast the test unless undone: the variable belongs to the whole process, and
    // the routes object is a local that is destroyed on return, so no pointer to it may remain.
    qunsetenv("PELLIDOR_SESSION_PORT");
    PellidorGlobal::SetRoutes(nullptr);
}

} // namespace
