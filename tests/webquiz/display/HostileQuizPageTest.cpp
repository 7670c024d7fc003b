// The Internet quiz window against a quiz site that tries what a hostile page would: links to
// other programs and the end marker inside a frame, a redirect into the lock-down, a flood of
// pop-up windows and pop-ups left open behind the quiz. Clicks go through the window system, as
// the student's do (support/WebPageClicks.h); every absence is checked after something that came
// later on the same page has arrived, never after a pause.
#include "ProgramsInternetQuizWindow.h"
#include "app/PellidorApp.h"
#include "app/PellidorGlobal.h"
#include "app/winMainWindow.h"
#include "peers/LocalWebHost.h"
#include "peers/WaitFor.h"
#include "platform/gui/MacKioskServices.h"
#include "support/QtPrinters.h"
#include "support/RecordingUrlHandler.h"
#include "support/ScriptedReporter.h"
#include "support/WebPageClicks.h"
#include "ui/FrameworkWindow.h"
#include "ui/HTMLViewer.h"
#include "ui/winWebBrowse.h"
#include "webquiz/InternetQuizAddress.h"
#include "webquiz/InternetTestMenuBar.h"
#include "webquiz/winTestInternet.h"

#include <QFile>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <gtest/gtest.h>

namespace {

using TestPeers::LocalWebHost;
using TestPeers::WaitFor;
using WebPageClicks::ClickElement;
using WebPageClicks::ClickId;

const QString kHostilesWord = QStringLiteral("hostedwordfortests20");

// An element of the page's frame.
QString inFrame(const char* id)
{
    return QStringLiteral("document.getElementById('frame').contentDocument.getElementById('%1')")
        .arg(QLatin1String(id));
}

// The quiz site is the vendor's: its host 127.0.0.1 is the vendor's quiz host and web domain.
class HostileQuizPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(FrameworkWindow::WindowCount(), 0) << "a window of an earlier test is still open";
        MacKioskServices::ResetForTesting();
        ASSERT_TRUE(desktop.isValid());
        qputenv("PELLIDOR_DESKTOP_FOLDER", QFile::encodeName(desktop.path()));
        qputenv("PELLIDOR_QUIZ_HOST", ("127.0.0.1:" + QByteArray::number(host.Port())));
        qputenv("PELLIDOR_WEB_DOMAIN", "127.0.0.1");
        qputenv("PELLIDOR_QUIZ_WORD_HOSTED", kHostilesWord.toLatin1());
        App().SetQuitForTesting([] {});

        // Large blocks, so a click at an element's centre hits it whatever the fonts.
        const QByteArray block = " style='display:block;height:44px'";
        host.AddPage(QStringLiteral("/quiz.php"),
            "<html><head><title>Quiz</title></head><body style='margin:0;font:14px sans-serif'>"
            "<iframe id='frame' src='/frame.html' style='display:block;border:0;width:600px;height:200px'>"
            "</iframe>"
            "<a id='pop' href='/popup.html' target='_blank'"
                + block + ">Reading</a><a id='end' href='/done.php?VK-ENDQUIZ'" + block
                + ">Finish</a><a id='again' href='/again.php'" + block + ">Again</a></body></html>");
        host.AddPage(QStringLiteral("/frame.html"),
            "<html><body style='margin:0'><a id='mail' href='mailto:teacher@school.test'" + block
                + ">Mail</a><a id='shell' href='ssh://school.test/'" + block
                + ">Shell</a><a id='next' href='/frame-next.html'" + block
                + ">Next</a><a id='end' href='/done.php?VK-ENDQUIZ'" + block + ">Finish</a></body></html>");
        host.AddPage(QStringLiteral("/frame-next.html"), "<html><body>The frame's next page</body></html>");
        host.AddPage(QStringLiteral("/popup.html"),
            "<html><head><title>Reading</title></head><body style='margin:0'><p>Cells are small.</p>"
            "<a id='more' href='/popup.html?from=popup' target='_blank'"
                + block + ">More</a></body></html>");
        host.AddPage(QStringLiteral("/flood.php"),
            "<html><head><title>Flood</title></head><body style='margin:0'>"
            "<a id='pop' href='/popup.html' target='_blank'"
                + block + ">Reading</a><a id='next' href='/flood.php?round=2'" + block
                + ">Next</a><script>"
                  "for (var i = 0; i < 40; ++i) window.open('/popup.html?script=' + i);"
                  "document.title = '40 asked';</script></body></html>");
        host.AddPage(
            QStringLiteral("/done.php"), "<html><head><title>Done</title></head><body>done</body></html>");
        // A quiz whose address answers with a redirect into the lock-down, and a link that
        // redirects to the end marker.
        host.AddRedirect(QuizTarget(QStringLiteral("Rd1")), QStringLiteral("/quiz.php?id=Rd1&hidedesktop=1"));
        host.AddRedirect(QStringLiteral("/again.php"), QStringLiteral("/done.php?VK-ENDQUIZ"));
    }

    void TearDown() override
    {
        for (int i = 0; i < 20; ++i)
            reporter.answers << true;
        while (FrameworkWindow::WindowCount() > 0) {
            QPointer<FrameworkWindow> window = FrameworkWindow::Window(0);
            if (auto* start = qobject_cast<winMainWindow*>(window.data()))
                start->amClosingMySelf = true;
            window->close();
            WaitFor([&] { return window.isNull(); }, 5000);
            if (window)
                delete window.data();
        }
        App().SetQuitForTesting(nullptr);
        PellidorGlobal::SetRoutes(nullptr);
        MacKioskServices::ResetForTesting();
        for (const char* name : { "PELLIDOR_DESKTOP_FOLDER", "PELLIDOR_QUIZ_HOST", "PELLIDOR_WEB_DOMAIN",
                 "PELLIDOR_QUIZ_WORD_HOSTED" })
            qunsetenv(name);
    }

    static QString QuizTarget(const QString& identifier)
    {
        return QStringLiteral("/quiz.php?id=") + identifier + QStringLiteral("&nc=")
            + InternetQuizAddress::ClientToken(kHostilesWord, identifier);
    }

    // Opens the vendor-hosted quiz and waits until its page has loaded.
    winTestInternet* OpenQuiz(const QString& identifier)
    {
        winTestInternet* window = ProgramsInternetQuizWindow();
        window->ShowFor(identifier);
        const QString address = host.Address(QuizTarget(identifier));
        EXPECT_TRUE(WaitFor([&] { return Loaded(window->htmViewer(), address); }))
            << host.Requests.join(QLatin1Char(' ')).toStdString();
        return window;
    }

    static bool Loaded(HTMLViewer* viewer, const QString& address)
    {
        return viewer->url().toString() == address && !viewer->page()->isLoading();
    }

    static QList<winWebBrowse*> BrowserWindows()
    {
        QList<winWebBrowse*> windows;
        for (int i = 0; i < FrameworkWindow::WindowCount(); ++i)
            if (auto* browser = qobject_cast<winWebBrowse*>(FrameworkWindow::Window(i)))
                if (browser->isVisible())
                    windows.append(browser);
        return windows;
    }

    // Every browser window has loaded its page. Clicks wait for it: while another window loads,
    // the engine takes seconds to answer the scripts that find the next link to click.
    static bool EveryPageLoaded()
    {
        for (winWebBrowse* browser : BrowserWindows())
            if (browser->HTMLViewer1()->url().isEmpty() || browser->HTMLViewer1()->page()->isLoading())
                return false;
        return true;
    }

    int RequestsStartingWith(const QString& start) const
    {
        int count = 0;
        for (const QString& request : host.Requests)
            count += request.startsWith(start) ? 1 : 0;
        return count;
    }

    static bool StartWindowShown()
    {
        winMainWindow* start = winMainWindow::OpenWindow();
        return start != nullptr && start->isVisible();
    }

    LocalWebHost host;
    QTemporaryDir desktop;
    ScriptedReporter reporter;
};

TEST_F(HostileQuizPageTest, AMailOrProgramLinkClickedInAFrameOpensNothing)
{
    RecordingUrlHandler desktopOpener({ QStringLiteral("mailto"), QStringLiteral("ssh") });
    winTestInternet* window = OpenQuiz(QStringLiteral("Abc12"));
    // Every web view: the quiz window's and a plain browser window's.
    auto* browser = new winWebBrowse;
    const QString plain = host.Address(QStringLiteral("/quiz.php?id=Plain"));
    browser->HTMLViewer1()->LoadURL(plain);
    // Its page is there before the clicks in the quiz window: loading while those are dealt with,
    // it would take seconds.
    ASSERT_TRUE(WaitFor([&] { return Loaded(browser->HTMLViewer1(), plain); }));
    int next = 0;
    for (HTMLViewer* viewer : { window->htmViewer(), browser->HTMLViewer1() }) {
        SCOPED_TRACE(viewer->objectName().toStdString());
        ASSERT_TRUE(ClickElement(viewer, inFrame("mail")));
        ASSERT_TRUE(ClickElement(viewer, inFrame("shell")));
        // The frame's next link, clicked after them, has reached the site: the two before it
        // have been dealt with.
        ASSERT_TRUE(ClickElement(viewer, inFrame("next")));
        ++next;
        ASSERT_TRUE(WaitFor([&] { return host.Requests.count(QStringLiteral("/frame-next.html")) == next; }));
    }
    EXPECT_TRUE(desktopOpener.opened.isEmpty()) << desktopOpener.opened.size();
    EXPECT_TRUE(window->isVisible());
}

TEST_F(HostileQuizPageTest, AnEndMarkerLinkInAFrameEndsTheQuiz)
{
    winTestInternet* window = OpenQuiz(QStringLiteral("Abc12"));
    QPointer<winTestInternet> closing(window);
    ASSERT_TRUE(ClickElement(window->htmViewer(), inFrame("end")));
    ASSERT_TRUE(WaitFor([&] { return closing.isNull(); }));
    EXPECT_TRUE(StartWindowShown());
    EXPECT_EQ(RequestsStartingWith(QStringLiteral("/done.php")), 0);
}

TEST_F(HostileQuizPageTest, RedirectsAreJudgedWhereTheyLand)
{
    winTestInternet* window = ProgramsInternetQuizWindow();
    window->ShowFor(QStringLiteral("Rd1"));
    // The quiz address answers 302 to its locked-down page: the window locks the desktop down.
    ASSERT_TRUE(WaitFor([&] { return window->IsFullScreen(); }))
        << window->width() << " x " << window->height() << "; "
        << host.Requests.join(QLatin1Char(' ')).toStdString();
    const QString locked = host.Address(QStringLiteral("/quiz.php?id=Rd1&hidedesktop=1"));
    ASSERT_TRUE(WaitFor([&] { return Loaded(window->htmViewer(), locked); }));
    EXPECT_TRUE(MacKioskServices::DisplaysCaptured());
    ASSERT_FALSE(MacKioskServices::ShieldWindows().isEmpty());
    EXPECT_TRUE(MacKioskServices::ShieldWindows().first()->isVisible());
    EXPECT_FALSE(InternetTestMenuBar::Shared()->isVisible());
    const QSize screen = window->screen()->geometry().size();
    EXPECT_TRUE(WaitFor([&] { return window->ContentArea()->size() == screen; }));
    // Once for the document.
    EXPECT_EQ(MacKioskServices::CallNames().count(QStringLiteral("CGCaptureAllDisplays")), 1);

    // A link whose address redirects to the end marker ends the quiz and the lock-down.
    QPointer<winTestInternet> closing(window);
    ASSERT_TRUE(ClickId(window->htmViewer(), "again"));
    ASSERT_TRUE(WaitFor([&] { return closing.isNull(); }));
    EXPECT_TRUE(host.Requests.contains(QStringLiteral("/again.php")));
    EXPECT_EQ(RequestsStartingWith(QStringLiteral("/done.php")), 0);
    EXPECT_FALSE(MacKioskServices::DisplaysCaptured());
    EXPECT_TRUE(StartWindowShown());
}

TEST_F(HostileQuizPageTest, ScriptsOpenNoWindowsAndClickedPopUpsStopAtFive)
{
    winTestInternet* window = OpenQuiz(QStringLiteral("Abc12"));
    const QString flood = host.Address(QStringLiteral("/flood.php"));
    window->htmViewer()->LoadURL(flood);
    // The page's script asked for forty windows before it named itself.
    ASSERT_TRUE(WaitFor([&] { return window->windowTitle() == QLatin1String("Brelvox - 40 asked"); }));
    EXPECT_TRUE(BrowserWindows().isEmpty());
    EXPECT_EQ(RequestsStartingWith(QStringLiteral("/popup.html")), 0);

    // Clicked: four windows from the quiz's page and a fifth from a pop-up's own link.
    QPointer<winWebBrowse> first;
    for (int opened = 1; opened <= 4; ++opened) {
        ASSERT_TRUE(ClickId(window->htmViewer(), "pop"));
        ASSERT_TRUE(WaitFor([&] { return BrowserWindows().size() == opened; })) << opened;
        ASSERT_TRUE(WaitFor(EveryPageLoaded)) << opened;
        if (opened == 1)
            first = BrowserWindows().first();
    }
    ASSERT_TRUE(first);
    ASSERT_TRUE(ClickId(first->HTMLViewer1(), "more"));
    ASSERT_TRUE(WaitFor([&] { return BrowserWindows().size() == 5; }));
    ASSERT_TRUE(WaitFor([&] { return host.Requests.contains(QStringLiteral("/popup.html?from=popup")); }));
    ASSERT_TRUE(WaitFor(EveryPageLoaded));

    // Two more clicks open nothing: the page's next link, clicked after them, has brought its page,
    // so they have been dealt with.
    ASSERT_TRUE(ClickId(window->htmViewer(), "pop"));
    ASSERT_TRUE(ClickId(window->htmViewer(), "pop"));
    ASSERT_TRUE(ClickId(window->htmViewer(), "next"));
    const QString next = host.Address(QStringLiteral("/flood.php?round=2"));
    ASSERT_TRUE(WaitFor([&] { return Loaded(window->htmViewer(), next); }));
    EXPECT_EQ(BrowserWindows().size(), 5);
    EXPECT_EQ(RequestsStartingWith(QStringLiteral("/popup.html")), 5);

    // A window closed makes room for one more.
    BrowserWindows().last()->close();
    ASSERT_TRUE(WaitFor([&] { return BrowserWindows().size() == 4; }));
    ASSERT_TRUE(ClickId(window->htmViewer(), "pop"));
    ASSERT_TRUE(WaitFor([&] { return BrowserWindows().size() == 5; }));
    ASSERT_TRUE(WaitFor([&] { return RequestsStartingWith(QStringLiteral("/popup.html")) == 6; }));
    // The second page's script was refused its forty windows too.
    EXPECT_EQ(RequestsStartingWith(QStringLiteral("/popup.html?script")), 0);
}

TEST_F(HostileQuizPageTest, PopUpsCloseWhenTheQuizEnds)
{
    winTestInternet* window = OpenQuiz(QStringLiteral("Abc12"));
    QList<QPointer<winWebBrowse>> popUps;
    for (int opened = 1; opened <= 2; ++opened) {
        ASSERT_TRUE(ClickId(window->htmViewer(), "pop"));
        ASSERT_TRUE(WaitFor([&] { return BrowserWindows().size() == opened; }));
    }
    for (winWebBrowse* popUp : BrowserWindows())
        popUps.append(popUp);

    QPointer<winTestInternet> closing(window);
    ASSERT_TRUE(ClickId(window->htmViewer(), "end"));
    ASSERT_TRUE(WaitFor([&] { return closing.isNull(); }));
    EXPECT_TRUE(StartWindowShown());
    for (const QPointer<winWebBrowse>& popUp : popUps)
        EXPECT_TRUE(WaitFor([&] { return popUp.isNull(); }));
    EXPECT_TRUE(BrowserWindows().isEmpty());
}

} // namespace
