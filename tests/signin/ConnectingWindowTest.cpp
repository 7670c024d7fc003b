/*
 * Exercises winConnecting by itself and with a live session against a test teacher server on
 * loopback. The layout and state tests make a bare window and call its state methods directly,
 * then read the text and bar back from its child controls. The timer and cancel tests hand it a
 * DesktopSession, let the event loop run, and judge the outcome by what the server received and by
 * which objects still exist. A window starts its timer on construction, so the session has to be
 * set before that timer fires.
 */
#include "SignInTestSupport.h"
#include "peers/ScriptedWindows.h"
#include "peers/TeacherServer.h"
#include "peers/WaitFor.h"
#include "program/DesktopSession.h"
#include "session/ConnectionSocket.h"
#include "signin/winConnecting.h"
#include "support/Named.h"
#include "ui/CPPushButton.h"
#include "ui/CPStaticText.h"
#include "ui/ControlText.h"

#include <QPointer>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <memory>

using TestPeers::WaitFor;

namespace {

// GoogleTest makes a fresh fixture object for each test, so the server's transcript and the
// scripted answers start anew every time.
class ConnectingWindowTest : public SignInWindowTest
{
protected:
    // A session against the test teacher server on loopback, with scripted windows behind it.
    std::shared_ptr<DesktopSession> NewSession()
    {
        auto session = DesktopSession::Make(QStringLiteral("127.0.0.1"), QString(), windows);
        // The connection is set up before the session is returned, because once a window holds the
        // session its timer may start connecting, and by then the port must be the test server's.
        session->Connection()->SetWaitStep(std::chrono::milliseconds(5));
        session->Connection()->SetPort(server.Port());
        return session;
    }

    TestPeers::TeacherServer server;
    TestPeers::ScriptedWindows windows;
};

TEST_F(ConnectingWindowTest, LaysOutAtTheDesignSizeInEveryLanguage)
{
    const Placed controls[] = {
        { "StaticText1", QRect(20, 14, 282, 20) },
        { "ProgressBar1", QRect(20, 42, 282, 18) },
        { "btnCancel", QRect(233, 72, 69, 20) },
    };
    // The one text handed in is for kConnecting_Connecting, so the title and the Cancel button are
    // expected in English whichever language number is used.
    for (int language : { 0, 1, 3 }) {
        SCOPED_TRACE(language);
        InstalledTranslation translation(LanguageTexts(language,
            { { QStringLiteral("winConnecting.kConnecting_Connecting"),
                QStringLiteral("Verbindung zum Server wird hergestellt...") } }));
        // The QPointer turns null when the window is deleted, which lets the end of the loop check
        // that closing also destroys it.
        QPointer<winConnecting> window = new winConnecting;
        ASSERT_TRUE(window->isVisible()) << "the window is visible from the moment it is made";
        EXPECT_EQ(window->objectName(), QStringLiteral("winConnecting"));
        EXPECT_EQ(window->size(), QSize(322, 112));
        EXPECT_EQ(window->minimumSize(), window->maximumSize());
        EXPECT_FALSE(window->windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Connecting..."));
        for (const Placed& c : controls) {
            auto* control = window->findChild<QWidget*>(QString::fromLatin1(c.name));
            ASSERT_NE(control, nullptr) << c.name;
            EXPECT_EQ(control->geometry(), c.geometry) << c.name;
        }
        // The text is looked up in the current language; the window fits nothing to it.
        EXPECT_EQ(Named<CPStaticTextBig>(window, "StaticText1")->text(),
            QStringLiteral("Verbindung zum Server wird hergestellt..."));
        EXPECT_EQ(ControlText::TextSize(Named<CPStaticTextBig>(window, "StaticText1")), 13);
        EXPECT_TRUE(Named<CPStaticTextBig>(window, "StaticText1")->font().bold());
        EXPECT_EQ(Named<CPPushButton>(window, "btnCancel")->text(), QStringLiteral("Cancel"));
        EXPECT_TRUE(Named<CPPushButton>(window, "btnCancel")->IsCancelButton());
        EXPECT_FALSE(Named<CPPushButton>(window, "btnCancel")->IsDefaultButton());
        // With minimum and maximum both 0, a QProgressBar shows a busy indicator instead of a
        // share, which suits a stage with no known length.
        EXPECT_EQ(Named<QProgressBar>(window, "ProgressBar1")->maximum(), 0);
        EXPECT_EQ(window->DataLength(), 0);
        EXPECT_TRUE(Named<QTimer>(window, "Timer1")->isActive());
        EXPECT_TRUE(Named<QTimer>(window, "Timer1")->isSingleShot());
        EXPECT_EQ(Named<QTimer>(window, "Timer1")->interval(), 100);
        window->close();
        FlushDeletes();
        EXPECT_TRUE(window.isNull());
    }
}

TEST_F(ConnectingWindowTest, TheStatesOfTheSessionShowInTheTextAndTheBar)
{
    winConnecting* window = new winConnecting;
    window->Connected();
    EXPECT_EQ(Named<CPStaticTextBig>(window, "StaticText1")->text(), QStringLiteral("Preparing for quiz..."));
    EXPECT_EQ(Named<QProgressBar>(window, "ProgressBar1")->maximum(), 0);

    // Downloading keeps whatever value the bar had.
    Named<QProgressBar>(window, "ProgressBar1")->setRange(0, 1000);
    // 250 is away from both ends of the range, so a reset by Downloading would be noticed.
    Named<QProgressBar>(window, "ProgressBar1")->setValue(250);
    window->Downloading(5000);
    EXPECT_EQ(Named<CPStaticTextBig>(window, "StaticText1")->text(), QStringLiteral("Downloading quiz..."));
    EXPECT_EQ(Named<QProgressBar>(window, "ProgressBar1")->maximum(), 1000);
    EXPECT_EQ(Named<QProgressBar>(window, "ProgressBar1")->value(), 250);
    EXPECT_EQ(window->DataLength(), 5000);

    // A second announcement replaces the first length: the shares below are taken of 3000, not of
    // 5000.
    window->Downloading(3000);
    struct Case
    {
        int32_t received;
        int expected;
    };
    // The share of the block, in thousandths, kept inside the bar's range.
    const Case cases[]
        = { { 1500, 500 }, { 0, 0 }, { 1, 0 }, { 2999, 999 }, { 3000, 1000 }, { 9000, 1000 }, { -5, 0 } };
    // The value is received * 1000 / 3000 rounded down: 1500 gives 500, and 2999 gives 999 rather
    // than 1000, so the bar is full only when the whole block is in. 9000 would give 3000 and is
    // held at 1000; -5 is held at 0.
    for (const Case& c : cases) {
        window->DownloadProgress(c.received);
        EXPECT_EQ(Named<QProgressBar>(window, "ProgressBar1")->value(), c.expected) << c.received;
    }

    // Opening changes the scale from thousandths to 0 to 100 and starts again from 0, so the full
    // bar of the download does not carry over.
    window->Opening();
    EXPECT_EQ(Named<CPStaticTextBig>(window, "StaticText1")->text(), QStringLiteral("Opening quiz..."));
    EXPECT_EQ(Named<QProgressBar>(window, "ProgressBar1")->maximum(), 100);
    EXPECT_EQ(Named<QProgressBar>(window, "ProgressBar1")->value(), 0);
    // The decoder's reports through the bar's sink stay inside the range as well.
    window->ProgressBar1Sink()->SetValue(42);
    EXPECT_EQ(window->ProgressBar1Sink()->Value(), 42);
    window->ProgressBar1Sink()->SetValue(250);
    // QProgressBar ignores a value outside its range, so without the limit in the sink the bar
    // would still stand at 42 here.
    EXPECT_EQ(Named<QProgressBar>(window, "ProgressBar1")->value(), 100);
}

TEST_F(ConnectingWindowTest, ProgressWithoutAnAnnouncedLengthShowsNothing)
{
    // Before Downloading the total is 0: no division, the bar stays at 0.
    winConnecting* window = new winConnecting;
    window->DownloadProgress(1500);
    EXPECT_EQ(Named<QProgressBar>(window, "ProgressBar1")->value(), 0);
    // An announced length of 0 must be guarded just like a missing one, since it would be the
    // divisor.
    window->Downloading(0);
    window->DownloadProgress(1500);
    EXPECT_EQ(Named<QProgressBar>(window, "ProgressBar1")->value(), 0);
}

TEST_F(ConnectingWindowTest, TheTimerConnectsTheSessionOnce)
{
    auto session = NewSession();
    winConnecting* window = new winConnecting;
    window->SetSession(session);
    ASSERT_TRUE(WaitFor([&] { return !server.Transcript().isEmpty(); }));
    EXPECT_EQ(server.Transcript().value(0), QStringLiteral("PLDR:12"));
    EXPECT_FALSE(Named<QTimer>(window, "Timer1")->isActive());
    EXPECT_EQ(server.Connections().size(), 1);
}

// The window holds the session it stands for: when it goes, nothing holds the session any more,
// and its connection goes too.
TEST_F(ConnectingWindowTest, CancelBeforeTheTimerFiredConnectsNothingAndHandsBack)
{
    QPointer<winConnecting> window = new winConnecting;
    // Neither the weak pointer nor the QPointer keeps its object alive, so they can show when the
    // session and its connection end.
    std::weak_ptr<DesktopSession> session;
    QPointer<ConnectionSocket> connection;
    {
        // The test's own strong reference ends with this block, leaving the window's as the last
        // one.
        const std::shared_ptr<DesktopSession> made = NewSession();
        session = made;
        connection = made->Connection();
        window->SetSession(made);
    }
    // The timer is looked up while the window still exists; after the deletes are flushed there is
    // no window to search.
    QPointer<QTimer> timer = Named<QTimer>(window, "Timer1");
    ASSERT_TRUE(timer->isActive());
    QSignalSpy handedBack(window.data(), &winConnecting::HandedBack);
    Named<CPPushButton>(window, "btnCancel")->Push();
    // Cancel stops the timer at once, so it cannot fire between the push and the deferred deletion
    // of the window.
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(handedBack.count(), 1) << "whoever opened the window shows the start window";
    EXPECT_EQ(FrontWindow<winConnecting>(), nullptr);
    FlushDeletes();
    EXPECT_TRUE(window.isNull());
    // The timer that connects went with its window before it fired: no connection was attempted.
    EXPECT_TRUE(timer.isNull());
    EXPECT_TRUE(session.expired()) << "the window was the session's last holder";
    // The session ends during the first flush, together with the window; this second one carries
    // out a deletion of the connection that was put off at that point.
    FlushDeletes();
    EXPECT_TRUE(connection.isNull()) << "the session's connection is disposed of with it";
    EXPECT_TRUE(server.Connections().isEmpty());
    EXPECT_TRUE(windows.Messages().isEmpty());
}

TEST_F(ConnectingWindowTest, CancelWhileTheQuizDownloadsDropsTheConnectionWithoutALine)
{
    // The server announces a large block and sends only part of it.
    server.OnLine = [](TestPeers::TeacherConnection& connection, const QString& code, const QString&) {
        if (code != QLatin1String("STNE"))
            return false;
        // 100000 bytes are announced and 4000 follow, so the download is still unfinished when
        // Escape is pressed.
        connection.SendRaw("QSTR:100000,100000,nogzip\r\n");
        connection.SendInPieces(QByteArray(4000, 'x'), 1000);
        return true;
    };
    // The answers are queued before the session starts, as nobody is there to choose a quiz or
    // type a name.
    windows.QuizChoices.append(QStringLiteral("Q1"));
    windows.Names.append({ QStringLiteral("Ann"), QString() });
    auto session = NewSession();
    winConnecting* window = new winConnecting;
    window->SetSession(session);
    // The scripted windows stand for the session's side; the real window gets the same calls.
    ASSERT_TRUE(WaitFor([&] { return windows.CallsOf(QStringLiteral("DownloadProgress")).size() > 0; }));
    window->Downloading(100000);
    window->DownloadProgress(4000);
    // 4000 * 1000 / 100000 is 40. No range was set by hand here, so the window itself has moved
    // the bar to thousandths.
    EXPECT_EQ(Named<QProgressBar>(window, "ProgressBar1")->value(), 40);

    // Counted once the download is under way, so the sign-in lines are already included.
    const int linesBefore = server.Transcript().size();
    QSignalSpy handedBack(window, &winConnecting::HandedBack);
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_EQ(handedBack.count(), 1);
    EXPECT_EQ(FrontWindow<winConnecting>(), nullptr);
    // The server learns of the close through its socket, some time after the key press. Comparing
    // the transcript after that also catches a line sent just before closing.
    ASSERT_TRUE(WaitFor([&] { return !server.Connections().first()->IsOpen(); }));
    EXPECT_EQ(server.Transcript().size(), linesBefore) << "nothing is sent when the student cancels";
    EXPECT_TRUE(windows.Messages().isEmpty());
}

} // namespace
