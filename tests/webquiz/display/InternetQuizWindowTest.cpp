/*
 * Drives the Internet quiz window from its opening to its end against a local web host and checks
 * what can be seen from outside: the host's list of requests, the addresses the viewer reports
 * complete, the reporter's recorded questions, the recorded kiosk calls and the files on a
 * temporary desktop. The fixture serves the pages, and its helpers open a quiz, click links by id
 * and read answers out of the page. Most of what is checked happens later, in the event loop, so a
 * test starts an action, waits for its effect and then compares. Answers to questions are queued
 * in the reporter before the action that asks. A closed window deletes itself, so the tests watch
 * it through a QPointer and fetch a new one for the next quiz.
 */
#include "ProgramsInternetQuizWindow.h"
#include "QuizHostFixture.h"
#include "app/PellidorApp.h"
#include "app/PellidorGlobal.h"
#include "app/winMainWindow.h"
#include "lockdown/X11Stacking.h"
#include "peers/LocalWebHost.h"
#include "peers/WaitFor.h"
#include "platform/gui/MacKioskServices.h"
#include "program/DesktopSessionRoutes.h"
#include "support/EveryWindowClosing.h"
#include "support/FrontWindow.h"
#include "support/Named.h"
#include "support/OtherClient.h"
#include "support/QtPrinters.h"
#include "support/ScriptedReporter.h"
#include "support/TestScreenshots.h"
#include "support/WebPageClicks.h"
#include "support/WebPageWaits.h"
#include "support/WindowManagerMoves.h"
#include "ui/BundleResources.h"
#include "ui/CPEditFieldBig.h"
#include "ui/CPPushButton.h"
#include "ui/CPStaticText.h"
#include "ui/Canvas.h"
#include "ui/EdgeLocks.h"
#include "ui/FrameworkWindow.h"
#include "ui/HTMLViewer.h"
#include "ui/winWebBrowse.h"
#include "webquiz/InternetQuizAddress.h"
#include "webquiz/InternetTestMenuBar.h"
#include "webquiz/winTestInternet.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

using TestPeers::LocalWebHost;
using TestPeers::WaitFor;

// The word for quizzes given by a server path. The token in a quiz address is made from a word and
// the identifier, so a test that expects this word, and not kHostedWord, also shows which of the
// two the window chose.
const QString kServerWord = QStringLiteral("serverwordfortests021");

// The Internet quiz window against the quiz host of QuizHostFixture: a quiz page with links of
// every kind, a pop-up's page and the end marker's.
class InternetQuizWindowTest : public QuizHostFixture
{
protected:
    void SetUp() override
    {
        QuizHostFixture::SetUp();
        qputenv("PELLIDOR_QUIZ_WORD_SERVER", kServerWord.toLatin1());

        // The pages are written with the host's port, so that the links called outside reach the
        // same server under the name localhost. A load that slipped past the guard would be served
        // and would show in host.Requests.
        const QByteArray port = QByteArray::number(host.Port());
        const QByteArray quizPage
            = "<html><head><title>Unit 3 quiz</title></head><body style='font:15px sans-serif'>"
              "<h2>Unit 3: Cells</h2><p>1. Which organelle makes energy for the cell?</p>"
              "<p><label><input type='radio' name='q1'> Mitochondrion</label><br>"
              "<label><input type='radio' name='q1'> Ribosome</label></p>"
              "<p><input id='answer' type='text' value=''></p>"
              "<p><a id='next' href='/quiz.php?id=Abc12&page=2'>Next page</a> "
              "<a id='lock' href='/quiz.php?id=Abc12&hidedesktop=1'>Begin</a> "
              "<a id='end' href='/done.php?r=VK-ENDQUIZ'>Finish</a> "
              "<a id='pop' href='/popup.html' target='_blank'>Reading</a> "
              "<a id='outside' href='http://localhost:"
            + port
            + "/outside.html'>Elsewhere</a> "
              "<a id='query' href='http://localhost:"
            + port
            + "/outside.html?next=127.0.0.1'>Query</a> "
              "<a id='file' href='file:///etc/hostname'>File</a></p></body></html>";
        // One page under two paths: a bare identifier such as Abc12 asks for /quiz.php, while an
        // address with a path such as /school/Q7 asks for /school/quiz.php. Pages are added
        // without a query, yet host.Requests keeps the query of what was asked.
        host.AddPage(QStringLiteral("/quiz.php"), quizPage);
        host.AddPage(QStringLiteral("/school/quiz.php"), quizPage);
        host.AddPage(QStringLiteral("/popup.html"),
            "<html><head><title>Reading</title></head><body><p>Cells are small.</p>"
            "<a id='popend' href='/done.php?VK-ENDQUIZ'>Finish</a> "
            "<a id='popout' href='http://localhost:"
                + port + "/outside.html'>Elsewhere</a></body></html>");
        host.AddPage(QStringLiteral("/outside.html"),
            "<html><head><title>Outside</title></head><body>x</body></html>");
        // The end marker's page exists, so a test that finds no request for it shows that the
        // window acted on the address itself and did not merely fail to load it.
        host.AddPage(
            QStringLiteral("/done.php"), "<html><head><title>Done</title></head><body>done</body></html>");
    }

    // Builds the path and query the window is expected to ask for. With "Q7" and the path
    // "/school/" it gives "/school/quiz.php?id=Q7&nc=" and the token. The token comes from the
    // program's own function, so a match shows that the right word and identifier went in, not
    // that the token's calculation is right.
    QString QuizTarget(
        const QString& identifier, const QString& word, const QString& path = QStringLiteral("/"))
    {
        return path + QStringLiteral("quiz.php?id=") + identifier + QStringLiteral("&nc=")
            + InternetQuizAddress::ClientToken(word, identifier);
    }

    // Opens the window and the quiz of text, and waits for the quiz page.
    winTestInternet* OpenQuiz(const QString& text, const QString& target)
    {
        winTestInternet* window = ProgramsInternetQuizWindow();
        // Connected before ShowFor, so that the loading page's completion is recorded too. The
        // window is the context object, which ends the connection when the window is deleted.
        QObject::connect(ViewerOf(window), &HTMLViewer::DocumentComplete, window,
            [this](const QString& address) { completed << address; });
        window->ShowFor(text);
        const ::testing::AssertionResult loaded = WebPageWaits::Loaded(
            ViewerOf(window), host, target, [&] { return completed.contains(host.Address(target)); });
        // A fatal assertion cannot stand in a function that returns a value, so a failed load is
        // recorded here and the window is returned all the same. The message gathers what tells
        // the causes apart: what was requested, what completed and what is showing.
        EXPECT_TRUE(loaded) << "requests: " << host.Requests.join(QLatin1Char(' ')).toStdString()
                            << "; completed: " << completed.join(QLatin1Char(' ')).toStdString()
                            << "; showing " << ViewerOf(window)->url().toString().left(80).toStdString()
                            << (ViewerOf(window)->page()->isLoading() ? ", loading" : "");
        return window;
    }

    // Tells that a web page has finished. The scheme is checked because the loading page is a
    // data: address; without that, an idle loading page would pass for the quiz page.
    static bool PageDone(winTestInternet* window)
    {
        return !ViewerOf(window)->page()->isLoading()
            && ViewerOf(window)->url().scheme() == QLatin1String("http");
    }

    // The page's answer to a script, as text; empty when the page gave none in a while (a busy
    // engine may drop a question). The answer goes where it outlives the call, for it may come
    // after the call has given up on it.
    static QString PageAnswer(winTestInternet* window, const QString& script)
    {
        // The optional tells an answer that is an empty text from no answer yet, so the wait ends
        // on either kind of answer. To the caller both come back as an empty string, which is why
        // callers ask again inside a WaitFor of their own.
        auto answer = std::make_shared<std::optional<QString>>();
        ViewerOf(window)->page()->runJavaScript(
            script, [answer](const QVariant& v) { *answer = v.toString(); });
        WaitFor([&] { return answer->has_value(); }, 1000);
        return answer->value_or(QString());
    }

    static void Click(winTestInternet* window, const char* id) { Click(ViewerOf(window), id); }
    // Clicks through the page's script and returns at once, so the caller has to wait for the
    // effect. An id the page lacks raises an error inside the page and shows here as a wait that
    // runs out. The id goes into the script unescaped and must hold no quote. A pop-up needs
    // WebPageClicks::ClickId instead, for a script's click opens no window.
    static void Click(HTMLViewer* viewer, const char* id)
    {
        viewer->page()->runJavaScript(
            QStringLiteral("document.getElementById('%1').click();").arg(QLatin1String(id)));
    }

    static void SaveScreenshot(QWidget* window, const QString& name)
    {
        const QString path = TestScreenshotPath(name);
        EXPECT_TRUE(window->grab().save(path, "PNG")) << path.toStdString();
    }

    // Puts a file on the test's desktop. The content is the same for any name, since the tests
    // tell screenshots from notes by name. The assertion leaves this function alone and not the
    // test that called it.
    void Touch(const QString& name)
    {
        QFile file(QDir(desktop.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        file.write("png");
    }
    // Sorted by name with capitals before small letters, so a comparison with a list is steady:
    // "Screen shot 2026-12-14 at 09.00.00.png" comes before "my notes.txt".
    QStringList DesktopItems() const { return QDir(desktop.path()).entryList(QDir::Files, QDir::Name); }

    static QList<winWebBrowse*> BrowserWindows() { return OpenWindows<winWebBrowse>(); }

    // The addresses the viewer reported complete, in order. For a quiz the first is the loading
    // page's data: address and the second the quiz address. Filled by the connections that the
    // tests and OpenQuiz make.
    QStringList completed;
};

TEST_F(InternetQuizWindowTest, TheWindowIsTheDesignsWithItsMenuBar)
{
    // Gives the open quiz window, or makes one when there is none. The tests rely on both: here a
    // second call has to find the same window, and after a close the call has to bring a new one.
    winTestInternet* window = ProgramsInternetQuizWindow();
    EXPECT_EQ(ProgramsInternetQuizWindow(), window) << "one window at a time";
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Brelvox"));
    // The viewer takes the upper 600 of the 620 pixels; the strip of 20 below it holds the status
    // text and the progress bar, both at y 602. The text ends at 618.
    EXPECT_EQ(Named<QWidget>(window, "ContentArea")->size(), QSize(656, 620));
    EXPECT_EQ(window->Frame(), FrameworkWindow::DocumentWindow);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(window->minimumSize(), window->maximumSize()); // not resizable
    // Centred on the main screen.
    const QRect screen = FrameworkWindow::MainScreenAvailableArea();
    // One pixel of tolerance, because a width of 656 is even and its centre falls between two
    // pixels, so the rounding may differ from the screen's.
    EXPECT_NEAR(window->geometry().center().x(), screen.center().x(), 1);

    struct Control
    {
        QWidget* widget;
        const char* name;
        QRect geometry;
        bool visible;
    };
    // The eight canvases are the page's shadow for the full screen. In the ordinary window they
    // are hidden and parked outside the 656 by 620 content or across its edge, as canBottom at y
    // 720 is; the full-screen layout moves them into place.
    const Control controls[] = {
        { ViewerOf(window), "htmViewer", QRect(0, 0, 656, 600), true },
        { Named<Canvas>(window, "canTop"), "canTop", QRect(205, -25, 63, 10), false },
        { Named<Canvas>(window, "canBottom"), "canBottom", QRect(288, 720, 63, 13), false },
        { Named<Canvas>(window, "canLeft"), "canLeft", QRect(-30, 74, 10, 100), false },
        { Named<Canvas>(window, "canRight"), "canRight", QRect(695, 92, 10, 100), false },
        { Named<Canvas>(window, "canBottomRight"), "canBottomRight", QRect(684, 697, 21, 17), false },
        { Named<Canvas>(window, "canBottomLeft"), "canBottomLeft", QRect(13, 668, 18, 17), false },
        { Named<Canvas>(window, "canTopLeft"), "canTopLeft", QRect(-17, -9, 18, 14), false },
        { Named<Canvas>(window, "canTopRight"), "canTopRight", QRect(665, -17, 21, 14), false },
        { Named<CPStaticTextSmall>(window, "lblStatus"), "lblStatus", QRect(4, 602, 500, 16), true },
        { Named<QProgressBar>(window, "prgProgress"), "prgProgress", QRect(508, 602, 140, 12), true },
    };
    for (const Control& c : controls) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.widget->objectName(), QLatin1String(c.name));
        EXPECT_EQ(c.widget->parentWidget(), Named<QWidget>(window, "ContentArea"));
        EXPECT_EQ(c.widget->geometry(), c.geometry);
        EXPECT_EQ(c.widget->isVisible(), c.visible);
    }
    EXPECT_EQ(Named<CPStaticTextSmall>(window, "lblStatus")->text(), QString());
    // A QProgressBar whose minimum and maximum are both 0 shows as busy, without a percentage.
    // That is the state before anything is known of the load.
    EXPECT_EQ(Named<QProgressBar>(window, "prgProgress")->maximum(), 0);
    // The timer belongs to the switch to the full screen, so it has its interval from the start
    // but must not run in an ordinary window.
    EXPECT_EQ(Named<QTimer>(window, "timResizeFullscreenView")->interval(), 50);
    EXPECT_FALSE(Named<QTimer>(window, "timResizeFullscreenView")->isActive());
    // The corners carry their pictures from the start.
    EXPECT_FALSE(Named<Canvas>(window, "canTopLeft")->Backdrop().isNull());
    EXPECT_EQ(Named<Canvas>(window, "canBottomRight")->Backdrop().size(),
        BundleResources::ShadowBottomRight()->size());

    // The shared menu bar, shown in the window, with the items found through the window.
    InternetTestMenuBar* bar = InternetTestMenuBar::Shared();
    EXPECT_EQ(bar->parentWidget(), window);
    EXPECT_TRUE(bar->isVisible());
    // The menu bar is a child of the window and takes room at its top, so the content begins at
    // the bar's height. With the bar hidden the content can fill the window.
    EXPECT_EQ(Named<QWidget>(window, "ContentArea")->y(), bar->height());
    EXPECT_EQ(Named<InternetTestMenuBar>(window, "InternetTestMenuBar"), bar);
    for (const char* name : { "QuizTerminateQuiz", "EditSelectAll", "UntitledMenu0", "kGeneral_QuizMenu" })
        EXPECT_NE(
            Named<InternetTestMenuBar>(window, "InternetTestMenuBar")->Item(QLatin1String(name)), nullptr)
            << name;

    // A closed window is not used again; the next one shows the same bar.
    QPointer<winTestInternet> first(window);
    // The close box asks its question inside close(), so the scripted answer has to be queued
    // beforehand.
    reporter.answers << true;
    window->close();
    // The window is deleted later, from the event loop, and the QPointer turns null when that has
    // happened. From here on the plain pointer called window must not be used.
    ASSERT_TRUE(WaitFor([&] { return first.isNull(); })) << WebPageWaits::EngineState(host);
    EXPECT_TRUE(StartWindowShown()) << "a confirmed close box ends in the start window";
    FrontWindow<winMainWindow>()->HandOver();
    winTestInternet* second = ProgramsInternetQuizWindow();
    // Qt deletes a widget's children with it, and the bar was a child of the first window. The
    // same bar in the second window therefore shows that it was detached before the first one
    // went.
    EXPECT_EQ(InternetTestMenuBar::Shared(), bar);
    EXPECT_EQ(bar->parentWidget(), second);
}

TEST_F(InternetQuizWindowTest, TheStartWindowsConnectOpensTheQuizAndTheEndMarkerBringsANewStartWindow)
{
    // The routes the program installs at start-up.
    DesktopSessionRoutes routes;
    PellidorGlobal::SetRoutes(&routes);
    winMainWindow* start = winMainWindow::Shared();
    start->show();
    // The start window may be deleted or merely hidden once the quiz opens. The QPointer lets the
    // wait below accept either without touching a deleted window.
    QPointer<winMainWindow> firstStart(start);
    Named<CPEditFieldBig>(start, "fldServerAddress")->setText(QStringLiteral("Abc12"));
    Named<CPPushButton>(start, "btnConnect")->Push();

    const QString target = QuizTarget(QStringLiteral("Abc12"), kHostedWord);
    ASSERT_TRUE(WaitFor([&] { return host.Requests.contains(target); })) << WebPageWaits::EngineState(host);
    EXPECT_TRUE(WaitFor([&] { return firstStart.isNull() || !firstStart->isVisible(); }))
        << WebPageWaits::EngineState(host);
    // Asked for only after the quiz address has reached the host. The call would make a window if
    // none were open, so an earlier call could create the window here instead of finding the one
    // that Connect opened.
    winTestInternet* window = ProgramsInternetQuizWindow();
    ASSERT_TRUE(WebPageWaits::Loaded(ViewerOf(window), host, target));
    EXPECT_FALSE(StartWindowShown());

    QPointer<winTestInternet> closing(window);
    // The link's address carries the end marker, VK-ENDQUIZ. Following it ends the quiz without a
    // question, so no answer is queued.
    Click(window, "end");
    ASSERT_TRUE(WaitFor([&] { return closing.isNull(); })) << WebPageWaits::EngineState(host);
    EXPECT_TRUE(StartWindowShown());
    PellidorGlobal::SetRoutes(nullptr);
}

TEST_F(InternetQuizWindowTest, TheLoadingPageShowsWhileTheQuizHostIsSilent)
{
    // A quiz host that takes the request and never answers it: the loading page stays.
    QTcpServer silent;
    // No port is given, so the system picks a free one, which serverPort() then tells.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    QList<QTcpSocket*> waiting;
    QObject::connect(&silent, &QTcpServer::newConnection, [&] {
        // One signal may stand for several waiting connections, so they are taken until there is
        // none left. Nothing is read from them or written to them, which keeps the browser
        // waiting. The sockets are children of the server and go with it.
        while (QTcpSocket* socket = silent.nextPendingConnection())
            waiting << socket;
    });
    // Has to stand before ShowFor, which works out the quiz address.
    qputenv("PELLIDOR_QUIZ_HOST", "127.0.0.1:" + QByteArray::number(silent.serverPort()));
    winTestInternet* window = ProgramsInternetQuizWindow();
    QObject::connect(ViewerOf(window), &HTMLViewer::DocumentComplete, window,
        [this](const QString& address) { completed << address; });
    window->ShowFor(QStringLiteral("Abc12"));
    // Both halves are needed: the loading page has completed and the host has been connected to.
    // Together they show that the quiz address was already asked for while the loading page was
    // still what the student sees.
    ASSERT_TRUE(WaitFor([&] { return !completed.isEmpty() && !waiting.isEmpty(); }))
        << WebPageWaits::EngineState(host);
    EXPECT_TRUE(completed[0].startsWith(QLatin1String("data:")));
    // DestinationURL holds the quiz address while the loading page loads and is empty once the
    // viewer has been sent there. Empty here, though no answer came, it shows that the sending
    // clears it and not the arrival.
    EXPECT_TRUE(window->DestinationURL().isEmpty());
    EXPECT_TRUE(WaitFor([&] { return window->windowTitle() == QLatin1String("Brelvox - Loading"); }))
        << WebPageWaits::EngineState(host);
    EXPECT_TRUE(WebPageWaits::Painted(ViewerOf(window)));
    SaveScreenshot(window, QStringLiteral("winTestInternet-loading.png"));
}

TEST_F(InternetQuizWindowTest, TheQuizAddressLoadsOnceAfterTheLoadingPage)
{
    // On the desktop before the quiz begins, so it has to appear in the list the window takes when
    // it starts. The clean-up at the end compares the desktop with that list.
    Touch(QStringLiteral("notes.txt"));
    const QString target = QuizTarget(QStringLiteral("Abc12"), kHostedWord);
    winTestInternet* window = ProgramsInternetQuizWindow();
    QObject::connect(ViewerOf(window), &HTMLViewer::DocumentComplete, window,
        [this](const QString& address) { completed << address; });
    window->ShowFor(QStringLiteral("Abc12"));
    // No event has run since ShowFor, so the quiz address is still pending here. After the load
    // the same call returns an empty text.
    EXPECT_EQ(window->DestinationURL(), host.Address(target));
    EXPECT_FALSE(window->IsBrelvoxServer());
    EXPECT_EQ(window->StartingDesktopFiles(), QStringList({ QStringLiteral("notes.txt") }));
    ASSERT_TRUE(WebPageWaits::Loaded(
        ViewerOf(window), host, target, [&] { return completed.contains(host.Address(target)); }));
    EXPECT_TRUE(window->DestinationURL().isEmpty());
    // Fatal, because the next lines read the first two entries. More than two would not be an
    // error here.
    ASSERT_GE(completed.size(), 2);
    EXPECT_TRUE(completed[0].startsWith(QLatin1String("data:"))) << completed[0].toStdString();
    EXPECT_EQ(completed[1], host.Address(target));
    EXPECT_TRUE(WaitFor([&] { return window->windowTitle() == QLatin1String("Brelvox - Unit 3 quiz"); }))
        << WebPageWaits::EngineState(host);
    // Completion puts the bar back to a range of 100 and disables it, so a finished page does not
    // show as busy.
    EXPECT_EQ(Named<QProgressBar>(window, "prgProgress")->maximum(), 100);
    EXPECT_FALSE(Named<QProgressBar>(window, "prgProgress")->isEnabled());

    // A later page of the quiz site loads; the quiz address is not asked for again.
    Click(window, "next");
    ASSERT_TRUE(WebPageWaits::Loaded(ViewerOf(window), host, QStringLiteral("/quiz.php?id=Abc12&page=2")));
    // Each finished page reports DocumentComplete, the loading page and page 2 alike. Had the
    // pending address not been cleared after its first use, the second page's completion would
    // have sent the student back to the first; the count of 1 guards against that.
    EXPECT_EQ(host.Requests.count(target), 1);
    EXPECT_FALSE(window->IsFullScreen());
    EXPECT_TRUE(WebPageWaits::Painted(ViewerOf(window)));
    SaveScreenshot(window, QStringLiteral("winTestInternet-quiz.png"));
}

TEST_F(InternetQuizWindowTest, AVendorQuizStaysWithinTheVendorsDomain)
{
    winTestInternet* window
        = OpenQuiz(QStringLiteral("Abc12"), QuizTarget(QStringLiteral("Abc12"), kHostedWord));
    const QString quizAddress = ViewerOf(window)->url().toString();
    QStringList asked;
    // The window outlives the test's body (it goes as the test ends), and may still load then.
    QObject listening;
    // The object named listening is declared after the list and so is destroyed before it, which
    // ends this connection while the list still exists. The slot leaves the bool as it is, so the
    // refusal is the window's own decision.
    QObject::connect(ViewerOf(window), &HTMLViewer::CancelLoad, &listening,
        [&](const QString& address, bool&) { asked << address; });
    // Waiting until the viewer has asked shows that the click arrived. Without that, the missing
    // requests below could just as well mean that nothing had been clicked. The list is emptied so
    // that the second link has to ask for itself.
    for (const char* link : { "outside", "query" }) {
        Click(window, link);
        ASSERT_TRUE(WaitFor([&] { return !asked.isEmpty(); })) << link;
        asked.clear();
    }
    // A web page's link to a file never gets as far as asking (the engine stops it); either way
    // the page stays.
    Click(window, "file");
    ASSERT_TRUE(WebPageWaits::Settle(ViewerOf(window)->page()));
    EXPECT_EQ(ViewerOf(window)->url().toString(), quizAddress);
    EXPECT_FALSE(host.Requests.contains(QStringLiteral("/outside.html")));
    EXPECT_FALSE(host.Requests.contains(QStringLiteral("/outside.html?next=127.0.0.1")));
    EXPECT_TRUE(reporter.calls.isEmpty()); // a refused address shows nothing
    EXPECT_TRUE(window->isVisible());
}

TEST_F(InternetQuizWindowTest, AServerPathQuizGoesAnywhereOnTheWeb)
{
    // With the vendor's domain elsewhere, only the server path lets the quiz leave it.
    qputenv("PELLIDOR_WEB_DOMAIN", "brelvox.test");
    const QString text
        = QStringLiteral("127.0.0.1:") + QString::number(host.Port()) + QStringLiteral("/school/Q7");
    winTestInternet* window
        = OpenQuiz(text, QuizTarget(QStringLiteral("Q7"), kServerWord, QStringLiteral("/school/")));
    EXPECT_TRUE(window->IsBrelvoxServer());
    ViewerOf(window)->LoadURL(host.Address(QStringLiteral("/outside.html")));
    EXPECT_TRUE(WaitFor([&] { return host.Requests.contains(QStringLiteral("/outside.html")); }))
        << WebPageWaits::EngineState(host);
    // Yet not outside the web.
    ViewerOf(window)->LoadURL(QStringLiteral("file:///etc/hostname"));
    // A refused load gives no signal to wait for, so the test lets the page settle and then looks
    // whether the address is still a web address.
    ASSERT_TRUE(WebPageWaits::Settle(ViewerOf(window)->page()));
    EXPECT_EQ(ViewerOf(window)->url().scheme(), QStringLiteral("http"));
}

TEST_F(InternetQuizWindowTest, HidedesktopSwitchesToTheFramedFullScreen)
{
    winTestInternet* window
        = OpenQuiz(QStringLiteral("Abc12"), QuizTarget(QStringLiteral("Abc12"), kHostedWord));
    // Empties the record, so that a capture found afterwards came from the lock-down and not from
    // the window's opening.
    MacKioskServices::ClearCalls();
    Click(window, "lock");
    ASSERT_TRUE(WaitFor([&] { return window->IsFullScreen(); })) << WebPageWaits::EngineState(host);
    EXPECT_TRUE(MacKioskServices::CallNames().contains(QStringLiteral("CGCaptureAllDisplays")));
    EXPECT_FALSE(InternetTestMenuBar::Shared()->isVisible());
    const QRect screen = window->screen()->geometry();
    // The window system grants the full-screen size in its own time, and the layout follows from
    // the timer. The waits are for the size first, then for the shadow and the viewer to show.
    ASSERT_TRUE(WaitFor([&] { return Named<QWidget>(window, "ContentArea")->size() == screen.size(); }))
        << window->geometry().width() << " x " << window->geometry().height() << ", content "
        << Named<QWidget>(window, "ContentArea")->width() << " x "
        << Named<QWidget>(window, "ContentArea")->height() << ", state " << window->windowState() << ", max "
        << window->maximumWidth();
    ASSERT_TRUE(WaitFor([&] {
        return Named<Canvas>(window, "canTop")->isVisible() && ViewerOf(window)->isVisible();
    })) << WebPageWaits::EngineState(host);
    const QString locking = QStringLiteral("/quiz.php?id=Abc12&hidedesktop=1");
    ASSERT_TRUE(WebPageWaits::Loaded(ViewerOf(window), host, locking));

    // The page keeps its width of 656 and is centred, and 40 pixels stay free above and below it.
    // On a screen of 1920 by 1080, l is 632 and v is 1000: the viewer is at 632, 40, the top
    // shadow at 640, 30 and the progress bar at 1148, 1062.
    const int w = screen.width();
    const int h = screen.height();
    const int l = w / 2 - 328;
    const int v = h - 80;
    EXPECT_EQ(ViewerOf(window)->geometry(), QRect(l, 40, 656, v));
    EXPECT_EQ(Named<Canvas>(window, "canTop")->geometry(), QRect(l + 8, 30, 639, 10));
    EXPECT_EQ(Named<Canvas>(window, "canLeft")->geometry(), QRect(l - 10, 46, 10, v - 10));
    EXPECT_EQ(Named<Canvas>(window, "canBottomRight")->geometry(), QRect(l + 647, 36 + v, 21, 17));
    EXPECT_EQ(Named<QProgressBar>(window, "prgProgress")->geometry(), QRect(l + 516, h - 18, 140, 12));

    // A second page with the marker changes nothing.
    const int captures = MacKioskServices::CallNames().count(QStringLiteral("CGCaptureAllDisplays"));
    // The same address has completed before, so its mere presence in the list proves nothing. The
    // wait below is for one more completion than there are now.
    const qsizetype lockLoads = completed.count(host.Address(locking));
    Click(window, "lock");
    ASSERT_TRUE(WebPageWaits::Loaded(
        ViewerOf(window), host, locking, [&] { return completed.count(host.Address(locking)) > lockLoads; }));
    ASSERT_TRUE(WebPageWaits::Settle(ViewerOf(window)->page()));
    // Compared with the count taken before the second click and not with a fixed number, for the
    // point is that a page with the marker adds no further capture while the screen is already
    // locked.
    EXPECT_EQ(MacKioskServices::CallNames().count(QStringLiteral("CGCaptureAllDisplays")), captures);
    SaveScreenshot(window, QStringLiteral("winTestInternet-fullscreen.png"));

    // Terminate Quiz (Ctrl+. with the menu bar hidden) asks first; Cancel keeps the quiz.
    window->activateWindow();
    // A shortcut reaches the active window, and activation is granted by the window system some
    // time after it was asked for. A key sent earlier could be lost.
    ASSERT_TRUE(WaitFor([&] { return window->isActiveWindow(); })) << WebPageWaits::EngineState(host);
    reporter.answers << false;
    QTest::keyClick(window, Qt::Key_Period, Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([&] { return !reporter.calls.isEmpty(); })) << WebPageWaits::EngineState(host);
    EXPECT_EQ(reporter.calls[0].message, QStringLiteral("Terminate Internet Quiz?"));
    EXPECT_TRUE(window->isVisible());

    // Leaving: the lock-down ends with the window.
    MacKioskServices::ClearCalls();
    QPointer<winTestInternet> closing(window);
    Click(window, "end");
    ASSERT_TRUE(WaitFor([&] { return closing.isNull(); })) << WebPageWaits::EngineState(host);
    EXPECT_TRUE(MacKioskServices::CallNames().contains(QStringLiteral("CGReleaseAllDisplays")));
    EXPECT_TRUE(StartWindowShown());
}

// The road of a quiz that locks the desktop down, from the start window to the end marker, as
// the student meets it under a window manager (scripts/run-on-display.sh --window-manager): its
// window switcher, its keys, a click where the shield is and another program's new window leave
// the full-screen quiz in front of the shield with the keyboard, read from the screen's pixels.
// Without a window manager the window manager is only told the window stands above the shield.
TEST_F(InternetQuizWindowTest, ALockedDownQuizStaysInFrontOfTheShieldWithTheKeyboard)
{
    DesktopSessionRoutes routes;
    PellidorGlobal::SetRoutes(&routes);
    winMainWindow* start = winMainWindow::Shared();
    start->show();
    Named<CPEditFieldBig>(start, "fldServerAddress")->setText(QStringLiteral("Abc12"));
    Named<CPPushButton>(start, "btnConnect")->Push();
    const QString target = QuizTarget(QStringLiteral("Abc12"), kHostedWord);
    ASSERT_TRUE(WaitFor([&] { return host.Requests.contains(target); })) << WebPageWaits::EngineState(host);
    winTestInternet* window = ProgramsInternetQuizWindow();
    ASSERT_TRUE(WebPageWaits::Loaded(ViewerOf(window), host, target));

    Click(window, "lock");
    ASSERT_TRUE(WaitFor([&] { return window->IsFullScreen(); })) << WebPageWaits::EngineState(host);
    ASSERT_TRUE(
        WebPageWaits::Loaded(ViewerOf(window), host, QStringLiteral("/quiz.php?id=Abc12&hidedesktop=1")));
    const QRect screen = window->screen()->geometry();
    ASSERT_TRUE(WaitFor([&] { return window->geometry() == screen; }))
        << window->geometry().x() << ", " << window->geometry().y() << ", " << window->geometry().width()
        << " x " << window->geometry().height() << "; " << WindowManagerMoves::Stacking();
    // Fatal, because the shield is read with first() below.
    ASSERT_EQ(MacKioskServices::ShieldWindows().size(), 1);
    // A window manager keeps a transient window above the one it belongs to. Naming the shield as
    // the owner is thus what holds the quiz in front of it.
    EXPECT_TRUE(WaitFor([&] {
        return X11Stacking::TransientFor(window->windowHandle())
            == MacKioskServices::ShieldWindows().first()->winId();
    })) << WebPageWaits::EngineState(host);
    window->activateWindow();
    // The shadow above the page: the window's own painting, not the web page's.
    QWidget* shadow = Named<Canvas>(window, "canTop");
    // Three things at once: the window is active, it is still kept locked, and its own shadow can
    // be seen on the screen. A window could have the keyboard and yet lie behind the shield, so
    // the first alone would not do.
    const auto quizInFront = [&] {
        return window->isActiveWindow() && WindowManagerMoves::KeptLocked(window)
            && WindowManagerMoves::OnScreen(shadow);
    };
    ASSERT_TRUE(WaitFor(quizInFront)) << WindowManagerMoves::Stacking();
    if (!WindowManagerMoves::Running().isEmpty()) {
        // The click's point is 5 pixels in from the lower left corner, to the side of the centred
        // page. The same condition is checked again after each move, with the move's name in the
        // message of a failure.
        for (const WindowManagerMoves::Move& move :
            WindowManagerMoves::Moves(QPoint(screen.left() + 5, screen.bottom() - 5), window)) {
            SCOPED_TRACE(move.name);
            ASSERT_TRUE(move.Make());
            EXPECT_TRUE(WindowManagerMoves::HoldsAfterwards(quizInFront, move.name))
                << WindowManagerMoves::Stacking();
        }
    }
    // No other program took the keyboard meanwhile, nor can.
    OtherClient other;
    // The same client tries again after the quiz has closed, and then it has to succeed. The pair
    // shows that the refusal here comes from the lock-down and not from a client that could not
    // take the keyboard anyway.
    EXPECT_FALSE(other.CouldTakeKeyboard());

    // The keyboard is the quiz's: Terminate Quiz (Ctrl+.) asks; the student goes on.
    reporter.answers << false;
    // The key goes to the display and not to a chosen widget, as QTest::keyClick would send it. It
    // reaches the quiz only if the quiz really has the keyboard.
    ASSERT_TRUE(WindowManagerMoves::Xdotool({ QStringLiteral("key"), QStringLiteral("ctrl+period") }));
    ASSERT_TRUE(WaitFor([&] { return !reporter.calls.isEmpty(); })) << WebPageWaits::EngineState(host);
    EXPECT_EQ(reporter.calls[0].message, QStringLiteral("Terminate Internet Quiz?"));

    // In a pop-up of the quiz, which has the keyboard, Ctrl+. asks the quiz's question too.
    ASSERT_TRUE(WebPageClicks::ClickId(ViewerOf(window), "pop"));
    ASSERT_TRUE(WaitFor([&] {
        return BrowserWindows().size() == 1 && BrowserWindows().first()->isVisible();
    })) << WebPageWaits::EngineState(host);
    winWebBrowse* popUp = BrowserWindows().first();
    ASSERT_TRUE(WebPageWaits::Loaded(popUp->HTMLViewer1(), host, QStringLiteral("/popup.html")));
    // The pop-up the quiz was granted stands above the quiz, with the keyboard.
    const auto popUpAbove = [&] {
        // Without a window manager the order of the windows is not compared, and the condition
        // counts as met.
        return WindowManagerMoves::Running().isEmpty()
            || X11Stacking::StackedAbove(popUp->windowHandle(), window->windowHandle());
    };
    ASSERT_TRUE(WaitFor([&] {
        return popUp->isActiveWindow() && popUpAbove() && WindowManagerMoves::OnScreen(popUp->HTMLViewer1());
    })) << "active "
        << popUp->isActiveWindow() << ", above " << popUpAbove() << ", on the screen "
        << WindowManagerMoves::OnScreen(popUp->HTMLViewer1()) << "; " << WindowManagerMoves::Stacking();
    reporter.answers << false;
    ASSERT_TRUE(WindowManagerMoves::Xdotool({ QStringLiteral("key"), QStringLiteral("ctrl+period") }));
    // The reporter's list is not emptied in this test, so the number of questions is a running
    // total: one from the quiz window, a second from the pop-up and a third from the sheet.
    ASSERT_TRUE(WaitFor([&] { return reporter.calls.size() == 2; })) << WebPageWaits::EngineState(host);
    EXPECT_EQ(reporter.calls[1].message, QStringLiteral("Terminate Internet Quiz?"));
    EXPECT_TRUE(window->isVisible());
    // And while the pop-up's page asks something, in the sheet on the page. The page waits for the
    // answer in a loop of its own, from which the keys are typed and the sheet answered.
    bool askedInSheet = false;
    // Looks every 50 milliseconds for the sheet. A plain wait after runJavaScript would not do,
    // since the page stands still in the sheet's own loop; the timer's events are still delivered
    // there.
    QTimer sheetWatch;
    sheetWatch.setInterval(50);
    QObject::connect(&sheetWatch, &QTimer::timeout, &sheetWatch, [&] {
        auto* sheet = popUp->findChild<QWidget*>(QStringLiteral("PageDialog"));
        // Typed keys go to the active window, so the sheet's showing is not enough: the pop-up has
        // to be active as well. Until then the timer simply tries again.
        if (sheet == nullptr || !sheet->isVisible() || !popUp->isActiveWindow())
            return;
        // Stopped before anything else, because the WaitFor below runs the event loop. A timer
        // still running would enter this function a second time and queue another answer.
        sheetWatch.stop();
        reporter.answers << false;
        EXPECT_TRUE(WindowManagerMoves::Xdotool({ QStringLiteral("key"), QStringLiteral("ctrl+period") }));
        askedInSheet = WaitFor([&] { return reporter.calls.size() == 3; });
        // Clicked whether or not the question came, for the page's script goes on only when its
        // alert is answered.
        Named<QPushButton>(sheet, "btnOK")->click();
    });
    sheetWatch.start();
    // Returns at once; the alert comes up later, while the wait below runs the event loop.
    popUp->HTMLViewer1()->page()->runJavaScript(QStringLiteral("alert('Read on');"));
    ASSERT_TRUE(WaitFor([&] { return askedInSheet; })) << WebPageWaits::EngineState(host);
    EXPECT_EQ(reporter.calls[2].message, QStringLiteral("Terminate Internet Quiz?"));

    QPointer<winTestInternet> closing(window);
    Click(window, "end");
    ASSERT_TRUE(WaitFor([&] { return closing.isNull(); })) << WebPageWaits::EngineState(host);
    EXPECT_FALSE(MacKioskServices::DisplaysCaptured());
    // Counterpart of the earlier refusal: once the lock-down is over, another program can have the
    // keyboard again.
    EXPECT_TRUE(WaitFor([&] { return other.CouldTakeKeyboard(); }));
    EXPECT_TRUE(StartWindowShown());
    PellidorGlobal::SetRoutes(nullptr);
}

TEST_F(InternetQuizWindowTest, TheFullScreenLayoutFollowsTheScreensSize)
{
    winTestInternet* window = ProgramsInternetQuizWindow();
    // The lock-down hides the bar, so the layout is tried without it.
    InternetTestMenuBar::Shared()->hide();
    // A fixed content size stands for the screen, so the numbers below hold on any display. The
    // timer's action is then called directly, with no real full screen and no waiting.
    EdgeLocks::SetGeometry(Named<QWidget>(window, "ContentArea"), 0, 0, 1024, 768);
    window->timResizeFullscreenView_Action();
    struct Piece
    {
        QWidget* widget;
        QRect geometry;
    };
    // For 1024 by 768 the left edge is 1024 / 2 - 328 = 184 and the viewer's height 768 - 80 =
    // 688, so it ends at 728, where the lower shadow begins. The progress bar starts at 184 + 516
    // = 700 and ends at 840, level with the viewer's right edge.
    const Piece pieces[] = {
        { ViewerOf(window), QRect(184, 40, 656, 688) },
        { Named<Canvas>(window, "canTop"), QRect(192, 30, 639, 10) },
        { Named<Canvas>(window, "canBottom"), QRect(192, 728, 639, 13) },
        { Named<Canvas>(window, "canLeft"), QRect(174, 46, 10, 678) },
        { Named<Canvas>(window, "canRight"), QRect(840, 46, 10, 678) },
        { Named<Canvas>(window, "canTopLeft"), QRect(174, 32, 18, 14) },
        { Named<Canvas>(window, "canTopRight"), QRect(831, 32, 21, 14) },
        { Named<Canvas>(window, "canBottomLeft"), QRect(174, 724, 18, 17) },
        { Named<Canvas>(window, "canBottomRight"), QRect(831, 724, 21, 17) },
        { Named<CPStaticTextSmall>(window, "lblStatus"), QRect(184, 750, 512, 16) },
        { Named<QProgressBar>(window, "prgProgress"), QRect(700, 750, 140, 12) },
    };
    for (const Piece& p : pieces) {
        EXPECT_EQ(p.widget->geometry(), p.geometry) << p.widget->objectName().toStdString();
        // A piece parked hidden in the ordinary window has to be shown by the layout, not just
        // moved.
        EXPECT_FALSE(p.widget->isHidden()) << p.widget->objectName().toStdString();
    }
    // The bar is shared by the quiz windows, so it is shown again and not left hidden for the next
    // one.
    InternetTestMenuBar::Shared()->show();
}

TEST_F(InternetQuizWindowTest, TheEndMarkerClosesBackToTheStartWindowAndCleansTheDesktop)
{
    // There before the quiz began and so part of the starting list. It has to survive the clean-up
    // although its name is that of a screenshot.
    Touch(QStringLiteral("Screen shot 2026-12-14 at 09.00.00.png"));
    winTestInternet* window
        = OpenQuiz(QStringLiteral("Abc12"), QuizTarget(QStringLiteral("Abc12"), kHostedWord));
    // Saved during the quiz: a screenshot and a note.
    Touch(QStringLiteral("Screen shot 2026-12-15 at 10.30.00.png"));
    Touch(QStringLiteral("Picture 2.PNG"));
    Touch(QStringLiteral("my notes.txt"));

    QPointer<winTestInternet> closing(window);
    Click(window, "end");
    ASSERT_TRUE(WaitFor([&] { return closing.isNull(); })) << WebPageWaits::EngineState(host);
    EXPECT_TRUE(StartWindowShown());
    // The marker is recognised in the address before the load, so the quiz ends without its page
    // being asked for.
    EXPECT_FALSE(host.Requests.contains(QStringLiteral("/done.php?r=VK-ENDQUIZ")));
    EXPECT_TRUE(reporter.calls.isEmpty());
    EXPECT_EQ(DesktopItems(),
        QStringList(
            { QStringLiteral("Screen shot 2026-12-14 at 09.00.00.png"), QStringLiteral("my notes.txt") }));
    // No lock-down was entered, so none is left.
    EXPECT_FALSE(MacKioskServices::CallNames().contains(QStringLiteral("CGReleaseAllDisplays")));
    // The next quiz gets a new window.
    EXPECT_NE(ProgramsInternetQuizWindow(), nullptr);
}

TEST_F(InternetQuizWindowTest, APopUpOpensInABrowserWindowUnderTheSameGuard)
{
    winTestInternet* window
        = OpenQuiz(QStringLiteral("Abc12"), QuizTarget(QStringLiteral("Abc12"), kHostedWord));
    // The student's click: a page's script alone opens no window.
    ASSERT_TRUE(WebPageClicks::ClickId(ViewerOf(window), "pop"));
    ASSERT_TRUE(WaitFor([&] { return BrowserWindows().size() == 1; })) << WebPageWaits::EngineState(host);
    winWebBrowse* popUp = BrowserWindows().first();
    const QString reading = host.Address(QStringLiteral("/popup.html"));
    ASSERT_TRUE(WebPageWaits::Loaded(popUp->HTMLViewer1(), host, QStringLiteral("/popup.html")));
    EXPECT_TRUE(WaitFor([&] { return popUp->windowTitle() == QLatin1String("Reading"); }))
        << WebPageWaits::EngineState(host);
    EXPECT_TRUE(WebPageWaits::Painted(popUp->HTMLViewer1()));
    SaveScreenshot(popUp, QStringLiteral("winTestInternet-popup.png"));

    // Outside the vendor's domain: refused there too.
    Click(popUp->HTMLViewer1(), "popout");
    ASSERT_TRUE(WebPageWaits::Settle(popUp->HTMLViewer1()->page()));
    EXPECT_EQ(popUp->HTMLViewer1()->url().toString(), reading);
    EXPECT_FALSE(host.Requests.contains(QStringLiteral("/outside.html")));

    // The end marker in the pop-up ends the quiz.
    QPointer<winTestInternet> closing(window);
    // Here the marker is the whole query, while the quiz page's link has it as the value of r.
    // Both forms end the quiz, and a pop-up's link closes the quiz window and not just the pop-up.
    Click(popUp->HTMLViewer1(), "popend");
    ASSERT_TRUE(WaitFor([&] { return closing.isNull(); })) << WebPageWaits::EngineState(host);
    EXPECT_TRUE(StartWindowShown());
    EXPECT_FALSE(host.Requests.contains(QStringLiteral("/done.php?VK-ENDQUIZ")));
}

TEST_F(InternetQuizWindowTest, TheCloseBoxAndTerminateQuizAskFirst)
{
    winTestInternet* window
        = OpenQuiz(QStringLiteral("Abc12"), QuizTarget(QStringLiteral("Abc12"), kHostedWord));
    Touch(QStringLiteral("Screen shot 1.png"));

    // Close box, Cancel: the quiz goes on.
    reporter.answers << false;
    window->close();
    // No wait is needed: the question is asked and answered before close() returns.
    ASSERT_EQ(reporter.calls.size(), 1);
    // A reference into the reporter's list. It is read before the next question is added, as
    // adding may move the entries.
    const ScriptedReporter::Call& asked = reporter.calls[0];
    EXPECT_TRUE(asked.question);
    EXPECT_EQ(asked.message, QStringLiteral("Terminate Internet Quiz?"));
    EXPECT_TRUE(asked.explanation.startsWith(QLatin1String("Do you want to terminate this internet quiz?")));
    EXPECT_EQ(asked.actionCaption, QStringLiteral("Terminate"));
    EXPECT_EQ(asked.cancelCaption, QStringLiteral("Cancel"));
    EXPECT_TRUE(asked.destructive) << "Return keeps the quiz: unsubmitted answers are lost for good";
    EXPECT_EQ(asked.window, window);
    EXPECT_TRUE(window->isVisible());

    // Terminate Quiz, Cancel: the same question, the quiz goes on.
    reporter.answers << false;
    Named<InternetTestMenuBar>(window, "InternetTestMenuBar")
        ->Item(QStringLiteral("QuizTerminateQuiz"))
        ->trigger();
    ASSERT_EQ(reporter.calls.size(), 2);
    EXPECT_EQ(reporter.calls[1].message, QStringLiteral("Terminate Internet Quiz?"));
    EXPECT_TRUE(reporter.calls[1].destructive);
    EXPECT_TRUE(window->isVisible());
    // The screenshot was made after the quiz began and would be deleted at its end. That it is
    // still there shows that Cancel stops the close before the clean-up.
    EXPECT_EQ(DesktopItems().size(), 1);

    // Close box, Terminate: closed and cleaned, and back in the start window, which is not left
    // behind invisible.
    QPointer<winTestInternet> closing(window);
    reporter.answers << true;
    window->close();
    ASSERT_TRUE(WaitFor([&] { return closing.isNull(); })) << WebPageWaits::EngineState(host);
    EXPECT_TRUE(StartWindowShown());
    EXPECT_TRUE(DesktopItems().isEmpty());
    // This quiz had no page with the lock-down marker, so neither entering nor leaving may have
    // touched the kiosk services.
    EXPECT_TRUE(MacKioskServices::CallNames().isEmpty());
    FrontWindow<winMainWindow>()->HandOver();

    // Terminate Quiz, Terminate: the start window comes back.
    window = OpenQuiz(QStringLiteral("Abc12"), QuizTarget(QStringLiteral("Abc12"), kHostedWord));
    closing = window;
    reporter.answers << true;
    Named<InternetTestMenuBar>(window, "InternetTestMenuBar")
        ->Item(QStringLiteral("QuizTerminateQuiz"))
        ->trigger();
    ASSERT_TRUE(WaitFor([&] { return closing.isNull(); })) << WebPageWaits::EngineState(host);
    EXPECT_TRUE(StartWindowShown());
}

// Ctrl+Q, typed in the quiz window, is refused while the quiz is on: the window's close cleans the
// desktop and leaves the lock-down, which quitting would skip. The refusal says what ends the quiz
// here (the window has no Done and no teacher). Once the quiz has ended the program quits again.
TEST_F(InternetQuizWindowTest, QuitIsRefusedWhileTheQuizIsOn)
{
    int quits = 0;
    // The counter takes the place of the real quitting, which would end the test run.
    App().SetQuitForTesting([&quits] { ++quits; });
    winTestInternet* window
        = OpenQuiz(QStringLiteral("Abc12"), QuizTarget(QStringLiteral("Abc12"), kHostedWord));
    // Makes the window active within Qt at once, so that the shortcut is delivered without waiting
    // for the window system.
    QApplication::setActiveWindow(window);
    QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quits, 0);
    ASSERT_EQ(reporter.calls.size(), 1);
    EXPECT_EQ(reporter.calls.first().message, PellidorApp::kApp_QuitRefused());
    EXPECT_EQ(reporter.calls.first().explanation,
        QStringLiteral("Brelvox Pellidor cannot quit while an Internet quiz is open. Submit the quiz on its "
                       "page if you have not done so yet, then end the quiz with Terminate Quiz (in the Quiz "
                       "menu, or Ctrl+.). The program can quit after that."));
    EXPECT_TRUE(window->isVisible());

    QPointer<winTestInternet> closing(window);
    reporter.answers << true;
    Named<InternetTestMenuBar>(window, "InternetTestMenuBar")
        ->Item(QStringLiteral("QuizTerminateQuiz"))
        ->trigger();
    ASSERT_TRUE(WaitFor([&] { return closing.isNull(); })) << WebPageWaits::EngineState(host);
    // The same request that was refused a moment ago now goes through. Together with the count of
    // 1 this shows that the refusal ended with the quiz and that the program quits once, not
    // twice.
    EXPECT_TRUE(App().RequestQuit());
    EXPECT_EQ(quits, 1);
    // The function set above refers to the local counter, so it is replaced by one that does
    // nothing before the counter goes out of scope.
    App().SetQuitForTesting([] {});
}

TEST_F(InternetQuizWindowTest, AViewerErrorAsksWhetherToTerminate)
{
    // Listening and closing again yields a port on which nobody answers, so the connection fails
    // at once and the viewer reports an error.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    winTestInternet* window = ProgramsInternetQuizWindow();
    // Queued before ShowFor, since the question may come as soon as the load has failed.
    reporter.answers << false;
    window->ShowFor(QStringLiteral("127.0.0.1:") + QString::number(port) + QStringLiteral("/nothing/Q7"));
    ASSERT_TRUE(WaitFor([&] { return !reporter.calls.isEmpty(); })) << WebPageWaits::EngineState(host);
    const ScriptedReporter::Call& asked = reporter.calls[0];
    EXPECT_EQ(asked.message, QStringLiteral("Internet Test Error"));
    EXPECT_TRUE(asked.explanation.startsWith(
        QLatin1String("An error has occurred while taking this Internet Quiz:\n\n")))
        << asked.explanation.toStdString();
    EXPECT_TRUE(asked.explanation.endsWith(QLatin1String("\n\nDo you wish to terminate the quiz?")));
    EXPECT_EQ(asked.actionCaption, QStringLiteral("Terminate"));
    EXPECT_TRUE(asked.destructive);
    EXPECT_EQ(asked.window, window);
    // The answer was to go on: nothing closes the window once the answer is handled.
    QPointer<winTestInternet> kept(window);
    // A deletion asked for with deleteLater waits in the event queue, and merely running the
    // pending events may leave it there. Sending it explicitly makes a wrongly closed window
    // disappear now, so that the QPointer check means something.
    TestPeers::RunPendingEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(kept.isNull());
    EXPECT_TRUE(window->isVisible());

    // The code and the message stand on two lines; Terminate ends the quiz.
    reporter.calls.clear();
    // Replaces the queue instead of adding to it, and the record is emptied too, so the next
    // question is again the first entry.
    reporter.answers = { true };
    QPointer<winTestInternet> closing(window);
    // Called directly, so that the code and the message are known. The explanation then has "5"
    // and "Host not found" on two lines between the opening sentence and the question.
    window->htmViewer_Error(5, QStringLiteral("Host not found"));
    ASSERT_EQ(reporter.calls.size(), 1);
    EXPECT_TRUE(reporter.calls[0].explanation.contains(QLatin1String(":\n\n5\nHost not found\n\nDo you")));
    ASSERT_TRUE(WaitFor([&] { return closing.isNull(); })) << WebPageWaits::EngineState(host);
    EXPECT_TRUE(StartWindowShown());
}

TEST_F(InternetQuizWindowTest, AnIdentifierOtherThanLettersAndDigitsIsNotSent)
{
    // The student's own screenshot from before: a quiz that never began listed no desktop, so its
    // close deletes nothing.
    Touch(QStringLiteral("Screen shot 2026-12-01 at 08.00.00.png"));
    winTestInternet* window = ProgramsInternetQuizWindow();
    QPointer<winTestInternet> closing(window);
    // Put into an address as it stands, this text would give quiz.php?id=Abc12&x=1, with an extra
    // parameter. The window has to refuse it before anything is requested.
    window->ShowFor(QStringLiteral("Abc12&x=1"));
    ASSERT_EQ(reporter.calls.size(), 1);
    // A notice and not a question, so no answer is queued; the window closes by itself afterwards.
    EXPECT_FALSE(reporter.calls[0].question);
    EXPECT_EQ(reporter.calls[0].message, QStringLiteral("Not a Quiz Identifier"));
    EXPECT_TRUE(reporter.calls[0].explanation.contains(QLatin1String("\"Abc12&x=1\"")));
    ASSERT_TRUE(WaitFor([&] { return closing.isNull(); })) << WebPageWaits::EngineState(host);
    EXPECT_TRUE(StartWindowShown());
    EXPECT_TRUE(host.Requests.isEmpty());
    EXPECT_EQ(DesktopItems(), QStringList({ QStringLiteral("Screen shot 2026-12-01 at 08.00.00.png") }));
}

TEST_F(InternetQuizWindowTest, StatusProgressAndTitleFollowTheViewer)
{
    winTestInternet* window = ProgramsInternetQuizWindow();
    QProgressBar* bar = Named<QProgressBar>(window, "prgProgress");
    // The viewer's reports are handed to the window's handlers directly, with no page loaded, so
    // that their values and their order are fixed.
    window->htmViewer_DocumentBegin(QStringLiteral("http://127.0.0.1/a"));
    EXPECT_EQ(bar->maximum(), 0);
    EXPECT_TRUE(bar->isEnabled());
    window->htmViewer_DocumentProgressChanged(QStringLiteral("http://127.0.0.1/a"), 40);
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_EQ(bar->value(), 40);
    // A progress of -1 stands for an unknown amount and turns the bar back to busy by setting its
    // maximum to 0.
    window->htmViewer_DocumentProgressChanged(QStringLiteral("http://127.0.0.1/a"), -1);
    EXPECT_EQ(bar->maximum(), 0);
    window->htmViewer_DocumentProgressChanged(QStringLiteral("http://127.0.0.1/a"), 70);
    window->htmViewer_DocumentComplete(QStringLiteral("http://127.0.0.1/a"));
    EXPECT_EQ(bar->maximum(), 100);
    // Completion restores the range and disables the bar but leaves the last value, 70, as it was.
    // It does not jump to 100.
    EXPECT_EQ(bar->value(), 70);
    EXPECT_FALSE(bar->isEnabled());

    window->htmViewer_StatusChanged(QStringLiteral("http://127.0.0.1/next"));
    EXPECT_EQ(Named<CPStaticTextSmall>(window, "lblStatus")->text(), QStringLiteral("http://127.0.0.1/next"));
    window->htmViewer_TitleChanged(QStringLiteral("<b>Quiz</b>"));
    // The page's title follows "Brelvox - " letter by letter, tags included. An empty title still
    // leaves the prefix and its dash.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Brelvox - <b>Quiz</b>"));
    window->htmViewer_TitleChanged(QString());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Brelvox - "));
    // Not a page of the quiz: no lock-down.
    window->htmViewer_DocumentBegin(QStringLiteral("http://localhost/hidedesktop"));
    EXPECT_FALSE(window->IsFullScreen());
}

TEST_F(InternetQuizWindowTest, APreviewShowsWithoutTheTestsRules)
{
    // With the vendor's domain elsewhere, every page of the loopback host is outside it.
    qputenv("PELLIDOR_WEB_DOMAIN", "brelvox.test");
    Touch(QStringLiteral("Screen shot 3.png"));
    const QString locking = host.Address(QStringLiteral("/quiz.php?id=Abc12&hidedesktop=1"));
    winTestInternet* window = ProgramsInternetQuizWindow();
    QPointer<winTestInternet> previewing(window);
    // ShowForPreview returns only when the preview is over. The flag shows that the checks really
    // ran in between; without it a preview that closed at once would pass.
    bool ranInside = false;
    // The preview runs modal: the checks run inside it, and a check that stops them ends it.
    QTimer::singleShot(0, window, [&] {
        ranInside = true;
        // A fatal assertion returns from the function it stands in. This inner function confines
        // that return, so that the code after it can still end the preview.
        [&] {
            // The address and the finished load are both checked, since the loading page may be
            // idle before the real one begins.
            ASSERT_TRUE(WaitFor([&] {
                return ViewerOf(window)->url().toString() == locking && PageDone(window);
            })) << WebPageWaits::EngineState(host);
            EXPECT_TRUE(window->IsPreview());
            EXPECT_FALSE(window->IsFullScreen()); // the lock-down marker is ignored
            ViewerOf(window)->LoadURL(host.Address(QStringLiteral("/outside.html")));
            EXPECT_TRUE(WaitFor([&] { return host.Requests.contains(QStringLiteral("/outside.html")); }))
                << WebPageWaits::EngineState(host);
            // The outside page has to be finished before the next address is loaded, or the two
            // loads could get in each other's way.
            ASSERT_TRUE(WaitFor([&] { return PageDone(window); })) << WebPageWaits::EngineState(host);
            // The end marker closes the preview, with no start window and no question.
            ViewerOf(window)->LoadURL(host.Address(QStringLiteral("/done.php?VK-ENDQUIZ")));
        }();
        // After a failed check the end marker was not reached, and the modal preview would stay
        // open and hold up the test for good.
        if (HasFatalFailure())
            window->EndPreview();
    });
    window->ShowForPreview(locking);
    EXPECT_TRUE(ranInside);
    ASSERT_TRUE(WaitFor([&] { return previewing.isNull(); })) << WebPageWaits::EngineState(host);
    EXPECT_FALSE(StartWindowShown());
    EXPECT_TRUE(reporter.calls.isEmpty());
    // A preview leaves the desktop alone, so the screenshot is still there.
    EXPECT_EQ(DesktopItems(), QStringList({ QStringLiteral("Screen shot 3.png") }));

    // A file: its own address is the one file address let through; EndPreview closes it.
    QFile page(QDir(desktop.path()).filePath(QStringLiteral("preview.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><head><title>Preview of a file</title></head><body>Draft</body></html>");
    page.close();
    window = ProgramsInternetQuizWindow();
    previewing = window;
    QTimer::singleShot(0, window, [&] {
        // Not fatal on purpose in this place: whatever the outcome, EndPreview below has to run,
        // or ShowForPreviewOfFile would not return.
        EXPECT_TRUE(WaitFor([&] {
            return window->windowTitle() == QLatin1String("Brelvox - Preview of a file");
        })) << WebPageWaits::EngineState(host);
        window->EndPreview();
    });
    window->ShowForPreviewOfFile(page.fileName());
    ASSERT_TRUE(WaitFor([&] { return previewing.isNull(); })) << WebPageWaits::EngineState(host);
    EXPECT_FALSE(StartWindowShown());
}

TEST_F(InternetQuizWindowTest, EveryKeyTypedReachesThePage)
{
    winTestInternet* window
        = OpenQuiz(QStringLiteral("Abc12"), QuizTarget(QStringLiteral("Abc12"), kHostedWord));
    QStringList keys;
    // The slot records the key and leaves the bool untouched, so the key goes on to the page.
    QObject::connect(
        ViewerOf(window), &HTMLViewer::KeyDown, window, [&](const QString& key, bool&) { keys << key; });
    window->activateWindow();
    ASSERT_TRUE(WaitFor([&] { return window->isActiveWindow(); })) << WebPageWaits::EngineState(host);
    // The engine takes its input through a child widget, which the view names as its focus proxy.
    // Keys sent to the view itself would not reach the page, so the test waits until that widget
    // exists.
    ASSERT_TRUE(WaitFor([&] { return ViewerOf(window)->focusProxy() != nullptr; }))
        << WebPageWaits::EngineState(host);
    // The keys go to the answer field once the page says it has the focus.
    ASSERT_TRUE(WaitFor([&] {
        // The script's last expression is its answer, here the id of the element that has the
        // focus. An empty answer means that the engine did not reply in time, and the question is
        // simply put again, focus included.
        return PageAnswer(window,
                   QStringLiteral("document.getElementById('answer').focus(); document.activeElement.id"))
            == QLatin1String("answer");
    })) << WebPageWaits::EngineState(host);
    // Input that reaches the view before the engine has painted the page is dropped.
    ASSERT_TRUE(WebPageWaits::Painted(ViewerOf(window)));
    QTest::keyClicks(ViewerOf(window)->focusProxy(), QStringLiteral("ATP"));
    // The window hears of a key before the page has dealt with it, so the three reports are waited
    // for first and the field's content is checked separately.
    ASSERT_TRUE(WaitFor([&] { return keys.size() == 3; })) << WebPageWaits::EngineState(host);
    EXPECT_EQ(keys.join(QString()), QStringLiteral("ATP"));
    // The page takes the keys in on its own time: asked until the field holds the text.
    QString value;
    // The value is kept outside the wait, so that a failure shows what the field last held, for
    // instance "AT" when the final key is missing.
    EXPECT_TRUE(WaitFor([&] {
        value = PageAnswer(window, QStringLiteral("document.getElementById('answer').value"));
        return value == QLatin1String("ATP");
    })) << value.toStdString();
}

} // namespace
