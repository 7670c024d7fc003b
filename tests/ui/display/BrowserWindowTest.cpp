#include "peers/LocalWebHost.h"
#include "peers/WaitFor.h"
#include "support/EveryWindowClosing.h"
#include "support/FrontWindow.h"
#include "support/QtPrinters.h"
#include "support/TestScreenshots.h"
#include "support/WebPageClicks.h"
#include "support/WebPageWaits.h"
#include "ui/FrameworkWindow.h"
#include "ui/HTMLViewer.h"
#include "ui/winWebBrowse.h"

#include <QApplication>
#include <QClipboard>
#include <QPointer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <gtest/gtest.h>

namespace {

using TestPeers::LocalWebHost;
using TestPeers::WaitFor;

// Pages are loaded, titled and opened by the web engine's own processes: every wait is for an
// outcome, with a deadline that only keeps a broken test from hanging.
class BrowserWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(FrameworkWindow::WindowCount(), 0) << "a window of an earlier test is still open";
        // A pop-up waits for its first page as long as the setting allows: the program's own wait
        // (15 s unless set) would close unseen a pop-up whose page the engine of a cold or busy
        // machine commits later, where the test waits longer (its deadlines grow with the load).
        qputenv("PELLIDOR_POPUP_LOAD_SECONDS", "600");
        host.AddPage(QStringLiteral("/reading.html"),
            "<html><head><title>Unit 7 reading</title></head>"
            "<body><h1>Photosynthesis</h1><p>Plants turn light into sugar.</p>"
            "<a id='more' href='/more.html' target='_blank'>More</a></body></html>");
        host.AddPage(QStringLiteral("/more.html"),
            "<html><head><title>More reading</title></head><body><p>The second window.</p></body></html>");
        host.AddPage(QStringLiteral("/untitled.html"), "<html><body><p>No title here.</p></body></html>");
    }
    void TearDown() override
    {
        // Every browser window the test made is closed (and so deleted).
        CloseEveryWindow();
        qunsetenv("PELLIDOR_POPUP_LOAD_SECONDS");
    }

    static QList<winWebBrowse*> BrowserWindows() { return OpenWindows<winWebBrowse>(); }

    // Every browser window has loaded its page. Clicks wait for it: while a new window loads, the
    // engine takes seconds to answer the scripts that find the next link to click.
    static bool EveryPageLoaded()
    {
        for (winWebBrowse* browser : BrowserWindows())
            if (browser->HTMLViewer1()->url().isEmpty() || browser->HTMLViewer1()->page()->isLoading())
                return false;
        return true;
    }

    static void SaveScreenshot(QWidget* window, const QString& name)
    {
        const QString path = TestScreenshotPath(name);
        EXPECT_TRUE(window->grab().save(path, "PNG")) << path.toStdString();
    }

    LocalWebHost host;
};

TEST_F(BrowserWindowTest, ANewWindowShowsItselfSmallAndFloatingWithItsViewerFillingIt)
{
    auto* window = new winWebBrowse;
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Brelvox"));
    EXPECT_EQ(window->size(), QSize(300, 300));
    EXPECT_EQ(window->minimumSize(), QSize(64, 64));
    EXPECT_EQ(window->Frame(), FrameworkWindow::FloatingWindow);
    EXPECT_EQ(window->windowType(), Qt::Tool);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(window->HTMLViewer1()->objectName(), QStringLiteral("HTMLViewer1"));
    EXPECT_EQ(window->HTMLViewer1()->geometry(), QRect(0, 0, 300, 300));

    for (const QSize size : { QSize(64, 64), QSize(640, 480), QSize(20, 20) }) {
        window->resize(size);
        const QSize expected = size.expandedTo(QSize(64, 64));
        EXPECT_TRUE(WaitFor([&] { return window->HTMLViewer1()->geometry() == QRect(QPoint(), expected); }))
            << size.width() << " x " << size.height();
    }

    // Two requests, two windows.
    auto* second = new winWebBrowse;
    EXPECT_NE(second, window);
    EXPECT_EQ(BrowserWindows().size(), 2);
}

TEST_F(BrowserWindowTest, ItOpensOverTheWindowInFront)
{
    FrameworkWindow::SetAvailableAreaForTesting(QRect(0, 0, 1280, 1024));
    FrameworkWindow document(FrameworkWindow::DocumentWindow, FrameworkWindow::DefaultPlacement);
    document.setGeometry(100, 100, 600, 400);
    document.show();
    auto* window = new winWebBrowse;
    FrameworkWindow::SetAvailableAreaForTesting(std::nullopt);
    EXPECT_EQ(window->geometry().topLeft(), QPoint(250, 150));
    window->close();
}

TEST_F(BrowserWindowTest, ALocalPageLoadsAndAPopUpOpensASecondWindow)
{
    auto* window = new winWebBrowse;
    const QString reading = host.Address(QStringLiteral("/reading.html"));
    window->HTMLViewer1()->LoadURL(reading);
    ASSERT_TRUE(WaitFor([&] { return window->windowTitle() == QLatin1String("Unit 7 reading"); }))
        << WebPageWaits::EngineState(host);
    ASSERT_TRUE(WebPageWaits::Loaded(window->HTMLViewer1(), host, QStringLiteral("/reading.html")));

    // A link that asks for a new window, clicked by the student.
    ASSERT_TRUE(WebPageClicks::ClickId(window->HTMLViewer1(), "more"));
    ASSERT_TRUE(WaitFor([&] { return BrowserWindows().size() == 2; })) << WebPageWaits::EngineState(host);
    winWebBrowse* popUp = BrowserWindows().first();
    ASSERT_NE(popUp, window);
    const QString more = host.Address(QStringLiteral("/more.html"));
    EXPECT_TRUE(WebPageWaits::Loaded(popUp->HTMLViewer1(), host, QStringLiteral("/more.html")));
    EXPECT_TRUE(WaitFor([&] { return popUp->windowTitle() == QLatin1String("More reading"); }))
        << WebPageWaits::EngineState(host);
    // Shown once its first page has loaded.
    EXPECT_TRUE(WaitFor([&] { return popUp->isVisible(); })) << WebPageWaits::EngineState(host);
    EXPECT_EQ(popUp->size(), QSize(300, 300));
    // The first window keeps its page and its title.
    EXPECT_EQ(window->HTMLViewer1()->url().toString(), reading);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Unit 7 reading"));
    EXPECT_EQ(host.Requests.count(QStringLiteral("/more.html")), 1);

    // Once the pages are painted, keep what the student sees.
    EXPECT_TRUE(WebPageWaits::Painted(window->HTMLViewer1()));
    EXPECT_TRUE(WebPageWaits::Painted(popUp->HTMLViewer1()));
    SaveScreenshot(window, QStringLiteral("winWebBrowse-reading.png"));
    SaveScreenshot(popUp, QStringLiteral("winWebBrowse-popup.png"));

    // Closing the pop-up leaves its opener alone.
    QPointer<winWebBrowse> closed(popUp);
    popUp->close();
    EXPECT_TRUE(WaitFor([&] { return closed.isNull(); })) << WebPageWaits::EngineState(host);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(BrowserWindows().size(), 1);
}

TEST_F(BrowserWindowTest, APageOpensWindowsOnlyFromClicksAtMostFiveAndTheyCloseWithIt)
{
    const QByteArray block = " style='display:block;height:44px'";
    host.AddPage(QStringLiteral("/opener.html"),
        "<html><head><title>Opener</title></head><body style='margin:0'><a id='more' href='/more.html' "
        "target='_blank'"
            + block + ">More</a><a id='again' href='/opener.html?again'" + block
            + ">Again</a><script>for (var i = 0; i < 10; ++i) window.open('/more.html?script=' + i);"
              "document.title = 'asked';</script></body></html>");
    auto* window = new winWebBrowse;
    window->HTMLViewer1()->LoadURL(host.Address(QStringLiteral("/opener.html")));
    // The script's ten windows before it named the page: none.
    ASSERT_TRUE(WaitFor([&] { return window->windowTitle() == QLatin1String("asked"); }))
        << WebPageWaits::EngineState(host);
    EXPECT_EQ(BrowserWindows().size(), 1);

    for (int opened = 1; opened <= 5; ++opened) {
        ASSERT_TRUE(WebPageClicks::ClickId(window->HTMLViewer1(), "more"));
        ASSERT_TRUE(WaitFor([&] { return BrowserWindows().size() == 1 + opened; })) << opened;
        ASSERT_TRUE(WaitFor(EveryPageLoaded)) << opened;
    }
    // Beyond five, nothing; the link clicked after those two has brought its page by then.
    ASSERT_TRUE(WebPageClicks::ClickId(window->HTMLViewer1(), "more"));
    ASSERT_TRUE(WebPageClicks::ClickId(window->HTMLViewer1(), "more"));
    ASSERT_TRUE(WebPageClicks::ClickId(window->HTMLViewer1(), "again"));
    ASSERT_TRUE(WebPageWaits::Loaded(window->HTMLViewer1(), host, QStringLiteral("/opener.html?again")));
    EXPECT_EQ(BrowserWindows().size(), 6);
    EXPECT_EQ(host.Requests.count(QStringLiteral("/more.html")), 5);

    QList<QPointer<winWebBrowse>> popUps;
    for (winWebBrowse* browser : BrowserWindows())
        if (browser != window)
            popUps.append(browser);
    window->close();
    for (const QPointer<winWebBrowse>& popUp : popUps)
        EXPECT_TRUE(WaitFor([&] { return popUp.isNull(); })) << WebPageWaits::EngineState(host);
    for (const QString& request : host.Requests)
        EXPECT_FALSE(request.startsWith(QLatin1String("/more.html?script"))) << request.toStdString();
}

TEST_F(BrowserWindowTest, TheTitleFollowsOnlyWhatThePageReports)
{
    auto* window = new winWebBrowse;
    // A page without a title leaves the title it had.
    const QString untitled = host.Address(QStringLiteral("/untitled.html"));
    window->HTMLViewer1()->LoadURL(untitled);
    ASSERT_TRUE(WebPageWaits::Loaded(window->HTMLViewer1(), host, QStringLiteral("/untitled.html")));
    ASSERT_TRUE(WebPageWaits::Settle(window->HTMLViewer1()->page()));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Brelvox"));

    // A title set and then emptied by the page: the window's title becomes empty.
    window->HTMLViewer1()->page()->runJavaScript(QStringLiteral("document.title = 'Set by the page';"));
    ASSERT_TRUE(WaitFor([&] { return window->windowTitle() == QLatin1String("Set by the page"); }))
        << WebPageWaits::EngineState(host);
    window->HTMLViewer1()->page()->runJavaScript(QStringLiteral("document.title = '';"));
    EXPECT_TRUE(WaitFor([&] { return window->windowTitle().isEmpty(); })) << WebPageWaits::EngineState(host);
}

TEST_F(BrowserWindowTest, AWindowClosedWhileItsTitleIsReadGoesQuietly)
{
    // The viewer reads the page's own title with a script; the window closes before the answer
    // comes, so its viewer and page go with the script pending, and the answer that the page
    // gives as it goes finds no viewer to report to.
    auto* window = new winWebBrowse;
    QPointer<winWebBrowse> closing(window);
    QObject::connect(
        window->HTMLViewer1(), &QWebEngineView::titleChanged, window, [window] { window->close(); });
    window->HTMLViewer1()->LoadURL(host.Address(QStringLiteral("/reading.html")));
    EXPECT_TRUE(WaitFor([&] { return closing.isNull(); })) << WebPageWaits::EngineState(host);
    EXPECT_TRUE(BrowserWindows().isEmpty());
}

TEST_F(BrowserWindowTest, OnlyWebPagesAreLoaded)
{
    auto* window = new winWebBrowse;
    QStringList asked;
    // The window outlives the test's body (it goes as the test ends), and may still load then.
    QObject listening;
    QObject::connect(window->HTMLViewer1(), &HTMLViewer::CancelLoad, &listening,
        [&](const QString& address, bool&) { asked << address; });
    for (const QString& address :
        { QStringLiteral("file:///etc/hostname"), QStringLiteral("data:text/html,<title>data</title>") }) {
        window->HTMLViewer1()->LoadURL(address);
        ASSERT_TRUE(WaitFor([&] { return asked.size() > 0 && asked.last().startsWith(address.left(4)); }))
            << address.toStdString();
    }
    ASSERT_TRUE(WebPageWaits::Settle(window->HTMLViewer1()->page()));
    const QString scheme = window->HTMLViewer1()->url().scheme();
    EXPECT_TRUE(scheme.isEmpty() || scheme == QLatin1String("about")) << scheme.toStdString();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Brelvox"));

    const QString reading = host.Address(QStringLiteral("/reading.html"));
    window->HTMLViewer1()->LoadURL(reading);
    EXPECT_TRUE(WebPageWaits::Loaded(window->HTMLViewer1(), host, QStringLiteral("/reading.html")));
}

TEST_F(BrowserWindowTest, DownloadsAndPermissionsAreRefused)
{
    host.AddPage(QStringLiteral("/answers.pdf"), "%PDF-1.4 not really", "application/pdf",
        { "Content-Disposition: attachment; filename=\"answers.pdf\"" });
    host.AddPage(QStringLiteral("/ask.html"),
        "<html><head><title>Asking</title></head><body><script>"
        "Notification.requestPermission().then(function (p) { document.title = 'notifications ' + p; });"
        "</script></body></html>");
    auto* window = new winWebBrowse;
    QList<QWebEngineDownloadRequest::DownloadState> downloads;
    QObject listening;
    QObject::connect(QWebEngineProfile::defaultProfile(), &QWebEngineProfile::downloadRequested, &listening,
        [&](QWebEngineDownloadRequest* download) { downloads << download->state(); });
    window->HTMLViewer1()->LoadURL(host.Address(QStringLiteral("/answers.pdf")));
    ASSERT_TRUE(WaitFor([&] { return !downloads.isEmpty(); })) << WebPageWaits::EngineState(host);
    EXPECT_EQ(downloads.first(), QWebEngineDownloadRequest::DownloadCancelled);

    window->HTMLViewer1()->LoadURL(host.Address(QStringLiteral("/ask.html")));
    EXPECT_TRUE(WaitFor([&] { return window->windowTitle() == QLatin1String("notifications denied"); }))
        << window->windowTitle().toStdString();
}

TEST_F(BrowserWindowTest, TheEditItemsActOnThePage)
{
    auto* window = new winWebBrowse;
    const QString reading = host.Address(QStringLiteral("/reading.html"));
    window->HTMLViewer1()->LoadURL(reading);
    ASSERT_TRUE(WebPageWaits::Loaded(window->HTMLViewer1(), host, QStringLiteral("/reading.html")));
    // The editing commands act where the keyboard focus is, as the menu's would.
    window->activateWindow();
    ASSERT_TRUE(WaitFor([&] { return window->isActiveWindow(); })) << WebPageWaits::EngineState(host);
    window->HTMLViewer1()->setFocus();
    ASSERT_TRUE(WaitFor([&] {
        return window->HTMLViewer1()->focusWidget() != nullptr
            && window->HTMLViewer1()->focusWidget()->hasFocus();
    })) << WebPageWaits::EngineState(host);
    QApplication::clipboard()->setText(QStringLiteral("before"));
    EXPECT_TRUE(window->HandleMenuItem(QStringLiteral("EditSelectAll")));
    EXPECT_TRUE(WaitFor([&] { return window->HTMLViewer1()->hasSelection(); }))
        << WebPageWaits::EngineState(host);
    EXPECT_TRUE(window->HandleMenuItem(QStringLiteral("EditCopy")));
    EXPECT_TRUE(WaitFor([] {
        return QApplication::clipboard()->text().contains(QLatin1String("Photosynthesis"));
    })) << QApplication::clipboard()->text().toStdString();
    for (const char* item : { "EditCut", "EditPaste", "EditClear" })
        EXPECT_TRUE(window->HandleMenuItem(QString::fromLatin1(item))) << item;
    EXPECT_FALSE(window->HandleMenuItem(QStringLiteral("EditUndo")));
}

} // namespace
