// The Internet quiz window against a quiz site that tries what a hostile page would: links to
// other programs and the end marker inside a frame, a redirect into the lock-down, a flood of
// pop-up windows, pop-ups left open behind the quiz, pop-ups of every refused kind, windows its
// script writes into, pop-ups whose address never answers, a file input and the context menu over
// the lock-down, the end marker reached without a load, a renderer killed under the lock-down, in the
// quiz window and in a pop-up, and pop-ups closed by Ctrl+W and by their page. Clicks go
// through the window system, as the student's do (support/WebPageClicks.h); every absence is checked after
// something that came later on the same page has arrived, never after a pause.
#include "HostileQuizHost.h"
#include "lockdown/X11Properties.h"
#include "lockdown/X11Stacking.h"
#include "support/FrontWindow.h"
#include "support/Named.h"
#include "support/QtPrinters.h"
#include "support/RecordingUrlHandler.h"
#include "support/TestScreenshots.h"
#include "support/WebPageClicks.h"
#include "support/WindowManagerMoves.h"
#include "ui/PopUpWindows.h"
#include "webquiz/InternetTestMenuBar.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <array>
#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <sys/types.h>

namespace {

using namespace HostileQuiz;
using TestPeers::WaitFor;
using WebPageClicks::ClickElement;
using WebPageClicks::ClickId;

// The script that opens a window at the address and writes a document into it at once.
QByteArray writeInto(const QByteArray& address)
{
    return "var w = window.open('" + address + "'); w.document.write('<p>written</p>'); w.document.close();";
}

// An element of the page's frame.
QString inFrame(const char* id)
{
    return QStringLiteral("document.getElementById('frame').contentDocument.getElementById('%1')")
        .arg(QLatin1String(id));
}

class HostileQuizPageTest : public HostileQuizHost
{
protected:
    // The quiz, locked down, on a page with two links that open pop-ups: "pop" a page to read,
    // "closing" a page that closes its own window (window.close()).
    winTestInternet* OpenQuizWithPopUpLinks()
    {
        host.AddPage(QStringLiteral("/closing.html"),
            "<html><head><title>Closing</title></head><body style='margin:0'><a id='close' href='#'" + kBlock
                + " onclick=\"window.close(); return false;\">Close</a></body></html>");
        host.AddPage(QStringLiteral("/popups.html"),
            "<html><head><title>Pop-ups</title></head><body style='margin:0'>"
            "<a id='pop' href='/popup.html' target='_blank'"
                + kBlock + ">Reading</a><a id='closing' href='/closing.html' target='_blank'" + kBlock
                + ">Closing</a></body></html>");
        winTestInternet* window = OpenQuiz(QStringLiteral("Abc12"));
        Load(ViewerOf(window), host.Address(QStringLiteral("/popups.html?hidedesktop=1")));
        return window;
    }

    // Clicks the link of the quiz's page that opens a pop-up; the pop-up, the only one, once every
    // page is in, or null.
    static winWebBrowse* OpenPopUp(winTestInternet* window, const char* link)
    {
        if (!ClickId(ViewerOf(window), link))
            return nullptr;
        if (!WaitFor([] { return BrowserWindows().size() == 1 && EveryPageLoaded(); }))
            return nullptr;
        return BrowserWindows().first();
    }
};

TEST_F(HostileQuizPageTest, AMailOrProgramLinkClickedInAFrameOpensNothing)
{
    RecordingUrlHandler desktopOpener({ QStringLiteral("mailto"), QStringLiteral("ssh") });
    winTestInternet* window = OpenQuiz(QStringLiteral("Abc12"));
    // Every web view: the quiz window's and a plain browser window's.
    auto* browser = new winWebBrowse;
    const QString plain = QStringLiteral("/quiz.php?id=Plain");
    browser->HTMLViewer1()->LoadURL(host.Address(plain));
    // Its page is there before the clicks in the quiz window: loading while those are dealt with,
    // it would take seconds.
    ASSERT_TRUE(WebPageWaits::Loaded(browser->HTMLViewer1(), host, plain));
    int next = 0;
    for (HTMLViewer* viewer : { ViewerOf(window), browser->HTMLViewer1() }) {
        SCOPED_TRACE(viewer->objectName().toStdString());
        ASSERT_TRUE(ClickElement(viewer, inFrame("mail")));
        ASSERT_TRUE(ClickElement(viewer, inFrame("shell")));
        // The frame's next link, clicked after them, has reached the site: the two before it
        // have been dealt with.
        ASSERT_TRUE(ClickElement(viewer, inFrame("next")));
        ++next;
        ASSERT_TRUE(WaitFor([&] { return host.Requests.count(QStringLiteral("/frame-next.html")) == next; }))
            << WebPageWaits::EngineState(host);
    }
    EXPECT_TRUE(desktopOpener.opened.isEmpty()) << desktopOpener.opened.size();
    EXPECT_TRUE(window->isVisible());
}

TEST_F(HostileQuizPageTest, AnEndMarkerLinkInAFrameEndsTheQuiz)
{
    winTestInternet* window = OpenQuiz(QStringLiteral("Abc12"));
    QPointer<winTestInternet> closing(window);
    ASSERT_TRUE(ClickElement(ViewerOf(window), inFrame("end")));
    ASSERT_TRUE(WaitFor([&] { return closing.isNull(); })) << WebPageWaits::EngineState(host);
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
    ASSERT_TRUE(
        WebPageWaits::Loaded(ViewerOf(window), host, QStringLiteral("/quiz.php?id=Rd1&hidedesktop=1")));
    EXPECT_TRUE(MacKioskServices::DisplaysCaptured());
    ASSERT_FALSE(MacKioskServices::ShieldWindows().isEmpty());
    EXPECT_TRUE(MacKioskServices::ShieldWindows().first()->isVisible());
    EXPECT_FALSE(InternetTestMenuBar::Shared()->isVisible());
    const QSize screen = window->screen()->geometry().size();
    EXPECT_TRUE(WaitFor([&] { return Named<QWidget>(window, "ContentArea")->size() == screen; }))
        << WebPageWaits::EngineState(host);
    // Once for the document.
    EXPECT_EQ(MacKioskServices::CallNames().count(QStringLiteral("CGCaptureAllDisplays")), 1);

    // A link whose address redirects to the end marker ends the quiz and the lock-down.
    QPointer<winTestInternet> closing(window);
    ASSERT_TRUE(ClickId(ViewerOf(window), "again"));
    ASSERT_TRUE(WaitFor([&] { return closing.isNull(); })) << WebPageWaits::EngineState(host);
    EXPECT_TRUE(host.Requests.contains(QStringLiteral("/again.php")));
    EXPECT_EQ(RequestsStartingWith(QStringLiteral("/done.php")), 0);
    EXPECT_FALSE(MacKioskServices::DisplaysCaptured());
    EXPECT_TRUE(StartWindowShown());
}

TEST_F(HostileQuizPageTest, ScriptsOpenNoWindowsAndClickedPopUpsStopAtFive)
{
    winTestInternet* window = OpenQuiz(QStringLiteral("Abc12"));
    const QString flood = host.Address(QStringLiteral("/flood.php"));
    ViewerOf(window)->LoadURL(flood);
    // The page's script asked for forty windows before it named itself.
    ASSERT_TRUE(WaitFor([&] { return window->windowTitle() == QLatin1String("Brelvox - 40 asked"); }))
        << WebPageWaits::EngineState(host);
    EXPECT_TRUE(BrowserWindows().isEmpty());
    EXPECT_EQ(RequestsStartingWith(QStringLiteral("/popup.html")), 0);

    // Clicked: four windows from the quiz's page and a fifth from a pop-up's own link.
    QPointer<winWebBrowse> first;
    for (int opened = 1; opened <= 4; ++opened) {
        ASSERT_TRUE(ClickId(ViewerOf(window), "pop"));
        ASSERT_TRUE(WaitFor([&] { return BrowserWindows().size() == opened; })) << opened;
        ASSERT_TRUE(WaitFor(EveryPageLoaded)) << opened;
        if (opened == 1)
            first = BrowserWindows().first();
    }
    ASSERT_TRUE(first);
    ASSERT_TRUE(ClickId(first->HTMLViewer1(), "more"));
    ASSERT_TRUE(WaitFor([&] { return BrowserWindows().size() == 5; })) << WebPageWaits::EngineState(host);
    ASSERT_TRUE(WaitFor([&] { return host.Requests.contains(QStringLiteral("/popup.html?from=popup")); }))
        << WebPageWaits::EngineState(host);
    ASSERT_TRUE(WaitFor(EveryPageLoaded)) << WebPageWaits::EngineState(host);

    // Two more clicks open nothing: the page's next link, clicked after them, has brought its page,
    // so they have been dealt with.
    ASSERT_TRUE(ClickId(ViewerOf(window), "pop"));
    ASSERT_TRUE(ClickId(ViewerOf(window), "pop"));
    ASSERT_TRUE(ClickId(ViewerOf(window), "next"));
    ASSERT_TRUE(WebPageWaits::Loaded(ViewerOf(window), host, QStringLiteral("/flood.php?round=2")));
    EXPECT_EQ(BrowserWindows().size(), 5);
    EXPECT_EQ(RequestsStartingWith(QStringLiteral("/popup.html")), 5);

    // A window closed makes room for one more.
    BrowserWindows().last()->close();
    ASSERT_TRUE(WaitFor([&] { return BrowserWindows().size() == 4; })) << WebPageWaits::EngineState(host);
    ASSERT_TRUE(ClickId(ViewerOf(window), "pop"));
    ASSERT_TRUE(WaitFor([&] { return BrowserWindows().size() == 5; })) << WebPageWaits::EngineState(host);
    ASSERT_TRUE(WaitFor([&] { return RequestsStartingWith(QStringLiteral("/popup.html")) == 6; }))
        << WebPageWaits::EngineState(host);
    // The second page's script was refused its forty windows too.
    EXPECT_EQ(RequestsStartingWith(QStringLiteral("/popup.html?script")), 0);
}

TEST_F(HostileQuizPageTest, PopUpsCloseWhenTheQuizEnds)
{
    winTestInternet* window = OpenQuiz(QStringLiteral("Abc12"));
    QList<QPointer<winWebBrowse>> popUps;
    for (int opened = 1; opened <= 2; ++opened) {
        ASSERT_TRUE(ClickId(ViewerOf(window), "pop"));
        ASSERT_TRUE(WaitFor([&] { return BrowserWindows().size() == opened; }))
            << WebPageWaits::EngineState(host);
    }
    for (winWebBrowse* popUp : BrowserWindows())
        popUps.append(popUp);

    QPointer<winTestInternet> closing(window);
    ASSERT_TRUE(ClickId(ViewerOf(window), "end"));
    ASSERT_TRUE(WaitFor([&] { return closing.isNull(); })) << WebPageWaits::EngineState(host);
    EXPECT_TRUE(StartWindowShown());
    for (const QPointer<winWebBrowse>& popUp : popUps)
        EXPECT_TRUE(WaitFor([&] { return popUp.isNull(); })) << WebPageWaits::EngineState(host);
    EXPECT_TRUE(BrowserWindows().isEmpty());
}

// A click that opens a window and writes a document into it brought the web engine down, and the
// whole program with it, the lock-down too, when the window was shown: one made for an empty
// address (refused now before it has a window) and one made for a quiz page that the opener wrote
// into before that page arrived (made, never shown, closed). From the page, from a frame of another
// site and from a pop-up, in the quiz window and in a plain browser window: the program goes on
// and no new window shows. A window whose first load ends without a page (a download, refused)
// still holds the engine's empty document: shown, a later write into it took the engine down just
// the same, so it is closed before the opener can write.
TEST_F(HostileQuizPageTest, AWindowWrittenIntoByItsOpenerNeverShows)
{
    const QByteArray reading = "http://127.0.0.1:" + Port() + "/popup.html?written";
    auto frame = [&](const QByteArray& id, const QByteArray& path) {
        return "<iframe id='" + id + "' src='http://localhost:" + Port() + path
            + "' style='display:block;border:0;width:280px;height:44px'></iframe>";
    };
    host.AddPage(QStringLiteral("/writer.html"),
        "<html><head><title>Writer</title></head><body style='margin:0'>"
            + scriptLink("empty", writeInto(""), "empty")
            + scriptLink("addressed", writeInto(reading), "addressed")
            + frame("foreign-empty", "/writer-empty.html")
            + frame("foreign-addressed", "/writer-addressed.html")
            + "<a id='pop' href='/writer.html?popup' target='_blank'" + kBlock + ">Pop</a>"
            + "<a id='download' href='#'" + kBlock
            + " onclick=\"window.held = window.open('/nothing.bin'); return false;\">Download</a>"
            + scriptLink("held",
                "try { held.document.write('<p>written</p>'); held.document.close(); } catch (e) { }", "held")
            + "</body></html>");
    host.AddPage(QStringLiteral("/nothing.bin"), "nothing", "application/octet-stream",
        { "Content-Disposition: attachment; filename=nothing.bin" });
    host.AddPage(QStringLiteral("/writer-empty.html"),
        "<html><body style='margin:0'>" + scriptLink("empty", writeInto(""), "foreign-empty")
            + "</body></html>");
    host.AddPage(QStringLiteral("/writer-addressed.html"),
        "<html><body style='margin:0'>" + scriptLink("addressed", writeInto(reading), "foreign-addressed")
            + "</body></html>");

    winTestInternet* window = OpenQuiz(QStringLiteral("Abc12"));
    int made = 0;
    QObject::connect(PopUpsOf(window), &PopUpWindows::Opened, window, [&made] { ++made; });
    auto* browser = new winWebBrowse;
    // The browser windows that show, but the plain one: the quiz window's pop-ups.
    auto popUps = [browser] {
        QList<winWebBrowse*> shown = OpenWindows<winWebBrowse>(true);
        shown.removeOne(browser);
        return shown;
    };
    const QString writer = host.Address(QStringLiteral("/writer.html"));
    // Each form in each view: clicked, dealt with, and any window made for it closed unseen.
    auto writeEach = [&](HTMLViewer* viewer, const QString& page) {
        {
            SCOPED_TRACE("download");
            // The download's window, once it has been dealt with, then the opener's write.
            if (!Loaded(viewer, page))
                Load(viewer, page);
            const int asked = host.Requests.count(QStringLiteral("/nothing.bin"));
            const int written = host.Requests.count(QStringLiteral("/written.html?held"));
            ASSERT_TRUE(ClickId(viewer, "download"));
            ASSERT_TRUE(WaitFor([&] {
                return host.Requests.count(QStringLiteral("/nothing.bin")) == asked + 1;
            })) << WebPageWaits::EngineState(host);
            EXPECT_TRUE(WaitFor([] { return UnseenBrowserWindows() == 0; }))
                << WebPageWaits::EngineState(host);
            ASSERT_TRUE(ClickId(viewer, "held"));
            ASSERT_TRUE(WaitFor([&] {
                return host.Requests.count(QStringLiteral("/written.html?held")) == written + 1;
            })) << WebPageWaits::EngineState(host);
        }
        for (const char* form : { "empty", "addressed", "foreign-empty", "foreign-addressed" }) {
            SCOPED_TRACE(form);
            if (!Loaded(viewer, page))
                Load(viewer, page);
            const QString after = QStringLiteral("/written.html?") + QLatin1String(form);
            const int before = host.Requests.count(after);
            // A foreign frame's document cannot be reached from the page: the frame is clicked,
            // and its link fills it.
            ASSERT_TRUE(ClickId(viewer, form));
            ASSERT_TRUE(WaitFor([&] { return host.Requests.count(after) == before + 1; }))
                << host.Requests.join(QLatin1Char(' ')).toStdString();
            EXPECT_TRUE(WaitFor([] { return UnseenBrowserWindows() == 0; }))
                << WebPageWaits::EngineState(host);
        }
    };
    {
        SCOPED_TRACE("quiz window");
        writeEach(ViewerOf(window), writer);
    }
    {
        SCOPED_TRACE("plain browser window");
        writeEach(browser->HTMLViewer1(), writer);
    }
    ASSERT_TRUE(ClickId(ViewerOf(window), "pop"));
    ASSERT_TRUE(WaitFor([&] { return popUps().size() == 1; })) << WebPageWaits::EngineState(host);
    {
        SCOPED_TRACE("quiz pop-up");
        writeEach(popUps().first()->HTMLViewer1(), host.Address(QStringLiteral("/writer.html?popup")));
    }

    // The quiz's addressed forms and its download had their windows made (three times from the
    // quiz window, three times from its pop-up), besides the pop-up itself; only the pop-up and the
    // plain window show.
    EXPECT_EQ(made, 7);
    EXPECT_EQ(BrowserWindows().size(), 2);
    EXPECT_EQ(popUps().size(), 1);
    EXPECT_TRUE(window->isVisible());
}

// Every pop-up that the quiz's guard or the viewer refuses is refused before it has a window: none
// is made, none is left behind, and none counts against the five that five clicks still open. The
// viewer's own refusals (no web address) hold in a plain browser window too.
TEST_F(HostileQuizPageTest, RefusedPopUpsMakeNoWindowAndFiveClicksStillOpenFive)
{
    const QByteArray outside = "http://localhost:" + Port() + "/outside.html";
    auto opening = [](const QByteArray& id, const QByteArray& address) {
        return "<a id='" + id + "' href='#'" + kBlock + " onclick=\"window.open(" + address
            + "); return false;\">" + id + "</a>";
    };
    host.AddPage(QStringLiteral("/refusals.html"),
        "<html><head><title>Refusals</title></head><body style='margin:0'>"
            + opening("foreign", "'" + outside + "'")
            + opening("blob", "URL.createObjectURL(new Blob(['<p>blob</p>'], { type: 'text/html' }))")
            + opening("data", "'data:text/html,<p>data</p>'") + opening("blank", "'about:blank'")
            + opening("empty", "''") + "<form action='" + outside
            + "' method='post' target='_blank'><button id='form'" + kBlock
            + ">Form</button></form><a id='link' href='" + outside + "'" + kBlock
            + ">Outside</a><a id='pop' href='/popup.html' target='_blank'" + kBlock
            + ">Reading</a><a id='next' href='/refusals.html?after'" + kBlock + ">Next</a></body></html>");
    const QString refusals = host.Address(QStringLiteral("/refusals.html"));
    QPointer<winWebBrowse> browser = new winWebBrowse;
    // Tall enough to show the whole page: only what shows can be clicked.
    browser->resize(600, 600);
    Load(browser->HTMLViewer1(), refusals);
    winTestInternet* window = OpenQuiz(QStringLiteral("Abc12"));
    int made = 0;
    QObject::connect(PopUpsOf(window), &PopUpWindows::Opened, window, [&made] { ++made; });
    Load(ViewerOf(window), refusals);

    struct Form
    {
        const char* id;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        // Refused by every viewer, not only by the quiz's guard.
        bool inEveryView;
    };
    const Form forms[] = {
        { "foreign", Qt::LeftButton, Qt::NoModifier, false },
        { "blob", Qt::LeftButton, Qt::NoModifier, true },
        { "data", Qt::LeftButton, Qt::NoModifier, true },
        { "blank", Qt::LeftButton, Qt::NoModifier, true },
        { "empty", Qt::LeftButton, Qt::NoModifier, true },
        { "form", Qt::LeftButton, Qt::NoModifier, false },
        // A link to another site opened in a new window by the student's own ways.
        { "link", Qt::MiddleButton, Qt::NoModifier, false },
        { "link", Qt::LeftButton, Qt::ControlModifier, false },
        { "link", Qt::LeftButton, Qt::ShiftModifier, false },
    };
    for (HTMLViewer* viewer : { ViewerOf(window), browser->HTMLViewer1() }) {
        SCOPED_TRACE(viewer->objectName().toStdString());
        for (const Form& form : forms) {
            SCOPED_TRACE(form.id);
            if (!form.inEveryView && viewer != ViewerOf(window))
                continue;
            ASSERT_TRUE(ClickElement(viewer,
                QStringLiteral("document.getElementById('%1')").arg(QLatin1String(form.id)), form.button,
                form.modifiers));
        }
        // The page's next link, clicked after them, has brought its page: they have been dealt with.
        ASSERT_TRUE(ClickId(viewer, "next"));
        ASSERT_TRUE(WebPageWaits::Loaded(viewer, host, QStringLiteral("/refusals.html?after")));
    }
    EXPECT_EQ(made, 0);
    EXPECT_EQ(FrameworkWindow::WindowCount(), 2);
    EXPECT_EQ(RequestsStartingWith(QStringLiteral("/outside.html")), 0);
    browser->close();
    ASSERT_TRUE(WaitFor([&] { return browser.isNull(); })) << WebPageWaits::EngineState(host);

    for (int opened = 1; opened <= PopUpWindows::kMostOpen; ++opened) {
        ASSERT_TRUE(ClickId(ViewerOf(window), "pop"));
        ASSERT_TRUE(WaitFor([&] { return BrowserWindows().size() == opened; })) << opened;
        ASSERT_TRUE(WaitFor(EveryPageLoaded)) << opened;
    }
    EXPECT_EQ(made, PopUpWindows::kMostOpen);
}

// The end marker ends the quiz wherever the page takes its address without a load the guard was
// asked about (a fragment, history.pushState and replaceState, in the quiz window or a pop-up), and
// a pop-up asked for at an address with it ends the quiz without a window.
TEST_F(HostileQuizPageTest, AnEndMarkerReachedWithoutALoadEndsTheQuiz)
{
    host.AddPage(QStringLiteral("/marker.html"),
        "<html><head><title>Marker</title></head><body style='margin:0'><a id='fragment' href='#VK-ENDQUIZ'"
            + kBlock + ">Fragment</a>"
            + scriptLink("push", "history.pushState(null, '', '/marker.html?VK-ENDQUIZ');", "push")
            + scriptLink("replace", "history.replaceState(null, '', '/marker.html#VK-ENDQUIZ');", "replace")
            + scriptLink("window", "window.open('/done.php?VK-ENDQUIZ');", "window")
            + "<a id='pop' href='/marker.html?popup' target='_blank'" + kBlock + ">Pop</a></body></html>");
    struct Form
    {
        const char* id;
        bool inPopUp;
    };
    for (const Form form : { Form { "fragment", false }, Form { "push", false }, Form { "replace", false },
             Form { "window", false }, Form { "push", true } }) {
        SCOPED_TRACE(std::string(form.id) + (form.inPopUp ? " in a pop-up" : ""));
        QPointer<winTestInternet> window = OpenQuiz(QStringLiteral("Abc12"));
        int made = 0;
        QObject::connect(PopUpsOf(window), &PopUpWindows::Opened, window, [&made] { ++made; });
        Load(ViewerOf(window), host.Address(QStringLiteral("/marker.html")));
        HTMLViewer* viewer = ViewerOf(window);
        if (form.inPopUp) {
            ASSERT_TRUE(ClickId(viewer, "pop"));
            ASSERT_TRUE(WaitFor([&] { return OpenWindows<winWebBrowse>(true).size() == 1; }))
                << WebPageWaits::EngineState(host);
            viewer = OpenWindows<winWebBrowse>(true).first()->HTMLViewer1();
            ASSERT_TRUE(WaitFor([&] {
                return Loaded(viewer, host.Address(QStringLiteral("/marker.html?popup")));
            })) << WebPageWaits::EngineState(host);
            made = 0;
        }
        ASSERT_TRUE(ClickId(viewer, form.id));
        ASSERT_TRUE(WaitFor([&] { return window.isNull(); })) << WebPageWaits::EngineState(host);
        EXPECT_TRUE(StartWindowShown());
        EXPECT_EQ(made, 0);
        EXPECT_EQ(RequestsStartingWith(QStringLiteral("/done.php")), 0);
        EXPECT_TRUE(WaitFor([] { return BrowserWindows().isEmpty(); })) << WebPageWaits::EngineState(host);
        FrontWindow<winMainWindow>()->HandOver();
        ASSERT_TRUE(WaitFor([] { return FrameworkWindow::WindowCount() == 0; }))
            << WebPageWaits::EngineState(host);
    }
}

// A file input gives the page no file and opens no dialog while the desktop is locked down: the
// toolkit's dialog would browse the student's folders over the shield. Outside a lock-down it
// opens as before.
TEST_F(HostileQuizPageTest, AFileInputOpensNoDialogOverTheLockDown)
{
    host.AddPage(QStringLiteral("/upload.php"),
        "<html><head><title>Upload</title></head><body style='margin:0'><input id='file' type='file'"
        " style='display:block;width:300px;height:44px'></body></html>");
    ShownPopUps shown;
    auto chooseIn = [&](HTMLViewer* viewer) {
        // The viewer asks whether the desktop is locked down when the page asks for a file.
        MacKioskServices::ClearCalls();
        EXPECT_TRUE(ClickId(viewer, "file"));
        EXPECT_TRUE(WaitFor([] {
            return MacKioskServices::CallNames().contains(QStringLiteral("GetSystemUIMode"));
        })) << WebPageWaits::EngineState(host);
    };

    auto* browser = new winWebBrowse;
    Load(browser->HTMLViewer1(), host.Address(QStringLiteral("/upload.php")));
    chooseIn(browser->HTMLViewer1());
    EXPECT_TRUE(WaitFor([&] { return shown.fileDialogs == 1; })) << WebPageWaits::EngineState(host);
    browser->close();

    winTestInternet* window = OpenQuiz(QStringLiteral("Abc12"));
    ViewerOf(window)->LoadURL(host.Address(QStringLiteral("/upload.php?hidedesktop=1")));
    ASSERT_TRUE(WaitFor([&] { return window->IsFullScreen(); })) << WebPageWaits::EngineState(host);
    ASSERT_TRUE(WaitFor([&] {
        return Loaded(ViewerOf(window), host.Address(QStringLiteral("/upload.php?hidedesktop=1")));
    })) << WebPageWaits::EngineState(host);
    ASSERT_TRUE(MacKioskServices::DisplaysCaptured());
    ASSERT_TRUE(WaitFor([&] { return ViewerOf(window)->isVisible(); })) << WebPageWaits::EngineState(host);
    chooseIn(ViewerOf(window));
    // The page's answer comes after the engine has given it the chooser's outcome.
    auto files = std::make_shared<QVariant>();
    ViewerOf(window)->page()->runJavaScript(QStringLiteral("document.getElementById('file').files.length"),
        [files](const QVariant& v) { *files = v; });
    ASSERT_TRUE(WaitFor([&] { return files->isValid(); })) << WebPageWaits::EngineState(host);
    EXPECT_EQ(files->toInt(), 0);
    EXPECT_EQ(shown.fileDialogs, 1);
}

// The context menu of the quiz's page and of its pop-ups offers only editing, and only over an
// editable element; a plain browser window keeps the engine's own menu.
TEST_F(HostileQuizPageTest, TheContextMenuOffersOnlyEditing)
{
    host.AddPage(QStringLiteral("/menu.html"),
        "<html><head><title>Menu</title></head><body style='margin:0'><a id='link' href='/popup.html'"
            + kBlock + ">Link</a><p id='text'" + kBlock
            + ">Some text</p><input id='field' type='text' value='answer'" + kBlock
            + "><a id='pop' href='/menu.html?popup' target='_blank'" + kBlock + ">Pop</a></body></html>");
    ShownPopUps shown;
    auto rightClick = [](HTMLViewer* viewer, const char* id) {
        return ClickElement(
            viewer, QStringLiteral("document.getElementById('%1')").arg(QLatin1String(id)), Qt::RightButton);
    };
    winTestInternet* window = OpenQuiz(QStringLiteral("Abc12"));
    Load(ViewerOf(window), host.Address(QStringLiteral("/menu.html")));
    ASSERT_TRUE(ClickId(ViewerOf(window), "pop"));
    ASSERT_TRUE(WaitFor([&] { return OpenWindows<winWebBrowse>(true).size() == 1; }))
        << WebPageWaits::EngineState(host);
    HTMLViewer* popUp = OpenWindows<winWebBrowse>(true).first()->HTMLViewer1();
    ASSERT_TRUE(WaitFor([&] { return Loaded(popUp, host.Address(QStringLiteral("/menu.html?popup"))); }))
        << WebPageWaits::EngineState(host);

    for (HTMLViewer* viewer : { ViewerOf(window), popUp }) {
        SCOPED_TRACE(viewer->objectName().toStdString());
        shown.menus.clear();
        ASSERT_TRUE(rightClick(viewer, "link"));
        ASSERT_TRUE(rightClick(viewer, "text"));
        // The field's menu, asked for last, shows: the two before it were dealt with, and showed none.
        ASSERT_TRUE(rightClick(viewer, "field"));
        ASSERT_TRUE(WaitFor([&] { return !shown.menus.isEmpty(); })) << WebPageWaits::EngineState(host);
        ASSERT_EQ(shown.menus.size(), 1);
        const QList<QAction*> editing
            = { viewer->pageAction(QWebEnginePage::Undo), viewer->pageAction(QWebEnginePage::Redo),
                  viewer->pageAction(QWebEnginePage::Cut), viewer->pageAction(QWebEnginePage::Copy),
                  viewer->pageAction(QWebEnginePage::Paste), viewer->pageAction(QWebEnginePage::SelectAll) };
        EXPECT_EQ(shown.menus.first(), editing);
    }

    auto* browser = new winWebBrowse;
    Load(browser->HTMLViewer1(), host.Address(QStringLiteral("/menu.html")));
    shown.menus.clear();
    ASSERT_TRUE(rightClick(browser->HTMLViewer1(), "link"));
    ASSERT_TRUE(WaitFor([&] { return !shown.menus.isEmpty(); })) << WebPageWaits::EngineState(host);
    EXPECT_TRUE(shown.menus.first().contains(
        browser->HTMLViewer1()->pageAction(QWebEnginePage::CopyLinkToClipboard)));
}

// The page's renderer killed under the lock-down, as the out-of-memory killer or a crash ends it:
// the quiz window says in the page's place that the page has stopped, and loads it again when
// asked, in a new process; Ctrl+. reaches Terminate Quiz while the notice shows, and so does the
// notice's own button.
TEST_F(HostileQuizPageTest, AKilledRendererIsToldAndItsPageLoadsAgain)
{
    winTestInternet* window = OpenQuiz(QStringLiteral("Abc12"));
    HTMLViewer* viewer = ViewerOf(window);
    const QString page = QStringLiteral("/quiz.php?id=Kill&hidedesktop=1");
    Load(viewer, host.Address(page));
    ASSERT_TRUE(window->IsFullScreen());
    const auto killRenderer = [&]() -> QWidget* {
        const qint64 renderer = viewer->page()->renderProcessPid();
        EXPECT_GT(renderer, 0);
        if (renderer <= 0 || ::kill(static_cast<pid_t>(renderer), SIGKILL) != 0)
            return nullptr;
        QWidget* notice = nullptr;
        EXPECT_TRUE(WaitFor([&] {
            notice = window->findChild<QWidget*>(QStringLiteral("PageStopped"));
            return notice != nullptr && notice->isVisible();
        })) << WebPageWaits::EngineState(host);
        return notice;
    };
    const qint64 first = viewer->page()->renderProcessPid();
    QWidget* notice = killRenderer();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->geometry(), viewer->geometry());
    EXPECT_EQ(Named<QLabel>(notice, "lblPageStopped")->text(), QStringLiteral("The Quiz Page Has Stopped"));
    EXPECT_TRUE(Named<QLabel>(notice, "lblPageStoppedExplain")->isVisible());
    EXPECT_TRUE(window->grab().save(TestScreenshotPath(QStringLiteral("page-stopped.png")), "PNG"));

    // Ctrl+. reaches Terminate Quiz over the notice; the student keeps the quiz.
    const qsizetype asked = reporter.calls.size();
    reporter.answers << false;
    window->activateWindow();
    // A shortcut acts in the active window only: the window system's answer is waited for, as long
    // as any.
    ASSERT_TRUE(WaitFor([&] { return window->isActiveWindow(); })) << WebPageWaits::EngineState(host);
    QTest::keyClick(window->focusWidget() != nullptr ? window->focusWidget() : window, Qt::Key_Period,
        Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([&] { return reporter.calls.size() == asked + 1; }))
        << WebPageWaits::EngineState(host);
    EXPECT_EQ(reporter.calls.last().message, QStringLiteral("Terminate Internet Quiz?"));

    // Load Page Again: the page comes back from the site, in a new process.
    const int requests = RequestsStartingWith(page);
    QTest::mouseClick(Named<QPushButton>(notice, "btnLoadAgain"), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] {
        return RequestsStartingWith(page) > requests && Loaded(viewer, host.Address(page));
    })) << host.Requests.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(notice->isVisible());
    EXPECT_NE(viewer->page()->renderProcessPid(), first);
    EXPECT_EQ(viewer->page()->title(), QStringLiteral("Quiz"));

    // Killed again: the notice's own Terminate Quiz ends the quiz.
    notice = killRenderer();
    ASSERT_NE(notice, nullptr);
    QPointer<winTestInternet> closing(window);
    reporter.answers << true;
    QTest::mouseClick(Named<QPushButton>(notice, "btnTerminateQuiz"), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return closing.isNull(); })) << WebPageWaits::EngineState(host);
    EXPECT_EQ(reporter.calls.last().message, QStringLiteral("Terminate Internet Quiz?"));
    EXPECT_TRUE(StartWindowShown());
}

// A pop-up's renderer killed under the lock-down, as the out-of-memory killer or a crash ends it:
// the pop-up says in its page's place that the page has stopped, as the quiz window does for its
// own page, and offers to load it again (in a new process) and to close the pop-up.
TEST_F(HostileQuizPageTest, APopUpsKilledRendererIsToldInThePopUp)
{
    winTestInternet* window = OpenQuiz(QStringLiteral("Abc12"));
    Load(ViewerOf(window), host.Address(QStringLiteral("/quiz.php?id=PopKill&hidedesktop=1")));
    ASSERT_TRUE(window->IsFullScreen());
    QPointer<winWebBrowse> popUp = OpenPopUp(window, "pop");
    ASSERT_FALSE(popUp.isNull()) << WebPageWaits::EngineState(host);
    HTMLViewer* viewer = popUp->HTMLViewer1();
    const QString address = host.Address(QStringLiteral("/popup.html"));
    const auto killRenderer = [&]() -> QWidget* {
        const qint64 renderer = viewer->page()->renderProcessPid();
        EXPECT_GT(renderer, 0);
        if (renderer <= 0 || ::kill(static_cast<pid_t>(renderer), SIGKILL) != 0)
            return nullptr;
        QWidget* notice = nullptr;
        EXPECT_TRUE(WaitFor([&] {
            notice = popUp ? popUp->findChild<QWidget*>(QStringLiteral("PageStopped")) : nullptr;
            return notice != nullptr && notice->isVisible();
        })) << WebPageWaits::EngineState(host);
        return notice;
    };
    const qint64 first = viewer->page()->renderProcessPid();
    QWidget* notice = killRenderer();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->geometry(), viewer->geometry());
    EXPECT_EQ(Named<QLabel>(notice, "lblPageStopped")->text(), QStringLiteral("The Page Has Stopped"));
    EXPECT_TRUE(Named<QLabel>(notice, "lblPageStoppedExplain")->isVisible());
    EXPECT_TRUE(Named<QPushButton>(notice, "btnClose")->isVisible());
    EXPECT_EQ(notice->findChild<QPushButton*>(QStringLiteral("btnTerminateQuiz")), nullptr);
    EXPECT_TRUE(popUp->grab().save(TestScreenshotPath(QStringLiteral("popup-page-stopped.png")), "PNG"));

    // Load Page Again: the page comes back from the site, in a new process.
    const int requests = RequestsStartingWith(QStringLiteral("/popup.html"));
    QTest::mouseClick(Named<QPushButton>(notice, "btnLoadAgain"), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] {
        return RequestsStartingWith(QStringLiteral("/popup.html")) > requests && Loaded(viewer, address);
    })) << host.Requests.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(notice->isVisible());
    EXPECT_NE(viewer->page()->renderProcessPid(), first);
    EXPECT_EQ(viewer->page()->title(), QStringLiteral("Reading"));

    // Killed again: the notice's Close closes the pop-up, and the quiz goes on.
    notice = killRenderer();
    ASSERT_NE(notice, nullptr);
    const qsizetype asked = reporter.calls.size();
    QTest::mouseClick(Named<QPushButton>(notice, "btnClose"), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return popUp.isNull(); })) << WebPageWaits::EngineState(host);
    EXPECT_EQ(reporter.calls.size(), asked) << "nothing asked to end the quiz";
    EXPECT_TRUE(window->isVisible());
}

// A pop-up of the locked-down quiz closes with Ctrl+W, as a browser's window does, where the window
// manager's frame is out of reach; and a pop-up's page that closes its own window (window.close(),
// which a page may do in a window opened for it) closes it. The quiz window stays either way,
// asking nothing.
TEST_F(HostileQuizPageTest, APopUpClosesWithCtrlWAndWithItsPagesWindowClose)
{
    winTestInternet* window = OpenQuizWithPopUpLinks();
    ASSERT_TRUE(window->IsFullScreen());
    const qsizetype asked = reporter.calls.size();

    // Ctrl+W in the pop-up, its page holding the keyboard.
    QPointer<winWebBrowse> popUp = OpenPopUp(window, "pop");
    ASSERT_FALSE(popUp.isNull()) << WebPageWaits::EngineState(host);
    popUp->activateWindow();
    // A shortcut acts in the active window only: the window system's answer is waited for.
    ASSERT_TRUE(WaitFor([&] { return popUp && popUp->isActiveWindow(); })) << WebPageWaits::EngineState(host);
    popUp->HTMLViewer1()->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(popUp->focusWidget() != nullptr ? popUp->focusWidget() : popUp.data(), Qt::Key_W,
        Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([&] { return popUp.isNull(); })) << "Ctrl+W closed the pop-up";

    // The page's own window.close().
    popUp = OpenPopUp(window, "closing");
    ASSERT_FALSE(popUp.isNull()) << WebPageWaits::EngineState(host);
    ASSERT_TRUE(ClickId(popUp->HTMLViewer1(), "close"));
    ASSERT_TRUE(WaitFor([&] { return popUp.isNull(); })) << "the page's window.close() closed the pop-up";

    EXPECT_EQ(reporter.calls.size(), asked) << "nothing asked to end the quiz";
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->IsFullScreen());
}

// However a pop-up of the locked-down quiz closes (Ctrl+W, the stopped-page notice's Close, its
// page's window.close()), the keyboard goes back to the quiz window: the X input focus is on it and
// the quiz's own keys act there (Ctrl+. asks to terminate). A window manager moves the keyboard as
// the pop-up goes; without one (a bare X session, as kiosk machines run) the X server left it on the
// root window, where keys reached no window and Ctrl+. asked nothing.
TEST_F(HostileQuizPageTest, APopUpClosedAnyWayLeavesTheKeyboardOnTheQuiz)
{
    if (!X11Stacking::Available())
        GTEST_SKIP() << "not on X11";
    winTestInternet* window = OpenQuizWithPopUpLinks();
    ASSERT_TRUE(window->IsFullScreen());
    const auto keyboardOnTheQuiz
        = [&] { return X11Properties::HasInputFocus(window->windowHandle()) && window->isActiveWindow(); };
    ASSERT_TRUE(WaitFor(keyboardOnTheQuiz)) << X11Properties::InputFocus(X11Properties::Connection());

    const struct
    {
        const char* way;
        const char* link;
        std::function<bool(winWebBrowse*)> close;
    } ways[] = {
        { "Ctrl+W", "pop",
            [](winWebBrowse*) {
                return WindowManagerMoves::Xdotool({ QStringLiteral("key"), QStringLiteral("ctrl+w") });
            } },
        { "the stopped-page notice's Close", "pop",
            [&](winWebBrowse* popUp) {
                const qint64 renderer = popUp->HTMLViewer1()->page()->renderProcessPid();
                if (renderer <= 0 || ::kill(static_cast<pid_t>(renderer), SIGKILL) != 0)
                    return false;
                QPointer<QWidget> notice;
                if (!WaitFor([&] {
                        notice = popUp->findChild<QWidget*>(QStringLiteral("PageStopped"));
                        return notice != nullptr && notice->isVisible();
                    }))
                    return false;
                QTest::mouseClick(Named<QPushButton>(notice, "btnClose"), Qt::LeftButton);
                return true;
            } },
        { "the page's window.close()", "closing",
            [](winWebBrowse* popUp) { return ClickId(popUp->HTMLViewer1(), "close"); } },
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        QPointer<winWebBrowse> popUp = OpenPopUp(window, way.link);
        ASSERT_FALSE(popUp.isNull()) << WebPageWaits::EngineState(host);
        popUp->activateWindow();
        ASSERT_TRUE(WaitFor([&] {
            return popUp && popUp->isActiveWindow() && X11Properties::HasInputFocus(popUp->windowHandle());
        })) << WebPageWaits::EngineState(host);
        popUp->HTMLViewer1()->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(way.close(popUp));
        ASSERT_TRUE(WaitFor([&] { return popUp.isNull(); })) << WebPageWaits::EngineState(host);

        EXPECT_TRUE(WaitFor(keyboardOnTheQuiz))
            << "the X input focus is on " << X11Properties::InputFocus(X11Properties::Connection())
            << ", the quiz window is " << X11Properties::IdOf(window->windowHandle());
        const qsizetype asked = reporter.calls.size();
        ASSERT_TRUE(WindowManagerMoves::Xdotool({ QStringLiteral("key"), QStringLiteral("ctrl+period") }));
        EXPECT_TRUE(WaitFor([&] { return reporter.calls.size() > asked; })) << "Ctrl+. asked nothing";
        if (reporter.calls.size() > asked) {
            EXPECT_EQ(reporter.calls.last().message, QStringLiteral("Terminate Internet Quiz?"));
        }
        ASSERT_TRUE(window->isVisible());
    }
    EXPECT_TRUE(window->IsFullScreen());
}

// The time a pop-up waits for its first page stays between a second, in which a page that
// answers at once commits, and ten minutes: a setting of a millisecond would close every pop-up
// unseen, one of a day would let hanging ones keep their places for good.
TEST(PopUpLoadSeconds, AreBoundedToASecondAndTenMinutes)
{
    using std::chrono::milliseconds;
    const struct
    {
        const char* text;
        milliseconds expected;
    } cases[] = { { "30", milliseconds(30000) }, { "1", milliseconds(1000) }, { "600", milliseconds(600000) },
        { "0.0001", milliseconds(1000) }, { "0.5", milliseconds(1000) }, { "600.5", milliseconds(600000) },
        { "99999999", milliseconds(600000) }, { "0", PopUpWindows::kDefaultFirstLoadLimit },
        { "soon", PopUpWindows::kDefaultFirstLoadLimit } };
    for (const auto& c : cases) {
        qputenv("PELLIDOR_POPUP_LOAD_SECONDS", c.text);
        EXPECT_EQ(PopUpWindows::FirstLoadLimit(), c.expected) << c.text;
    }
    qunsetenv("PELLIDOR_POPUP_LOAD_SECONDS");
}

// What became of a pop-up's window when the program decided on it: whether its page had been
// committed (its viewer began its document) when the window was shown, or when it was closed
// unseen. The program's own watch of the viewer is connected before the window is announced, so
// it has seen a commit before this does.
class PopUpFate : public QObject
{
public:
    explicit PopUpFate(winWebBrowse* window)
    {
        window->installEventFilter(this);
        connect(window->HTMLViewer1(), &HTMLViewer::DocumentBegin, this, [this] { committed = true; });
    }

    bool Decided() const { return committedWhenShown || committedWhenClosedUnseen; }

    bool committed = false;
    std::optional<bool> committedWhenShown;
    std::optional<bool> committedWhenClosedUnseen;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (!Decided() && event->type() == QEvent::Show)
            committedWhenShown = committed;
        else if (!Decided() && event->type() == QEvent::Close)
            committedWhenClosedUnseen = committed;
        return false;
    }
};

// Pop-ups whose first load never commits hold their places of the five only until the time the
// setting gives them: then they close unseen, while one that had committed and is still loading
// shows, and a pop-up clicked afterwards opens.
//
// Every request that stands unanswered has a host of its own (a port of its own on 127.0.0.1):
// the web engine keeps a handful of connections to a host and queues further requests to it, so
// requests to one host would go out, or wait, in the order the engine happens to start the
// pop-ups. And whether a page that answers at once commits within the limit is the engine's
// speed, not the program's doing: a pop-up that had not committed when its time came is rightly
// closed unseen, and the case opens it again with twice the time until one has committed in time
// (a cold machine's first pop-ups take seconds).
TEST_F(HostileQuizPageTest, HangingPopUpsGiveTheirPlacesBack)
{
    // Long enough for a page that answers at once to commit on a warm machine.
    const double seconds = 2 * TestPeers::TimeFactor();
    qputenv("PELLIDOR_POPUP_LOAD_SECONDS", QByteArray::number(seconds));
    std::array<TestPeers::LocalWebHost, PopUpWindows::kMostOpen - 1> hangingHosts;
    QByteArray hangAddresses;
    for (size_t i = 0; i < hangingHosts.size(); ++i) {
        hangingHosts.at(i).AddHangingPath(QStringLiteral("/hang.php"));
        hangAddresses += (i > 0 ? ", '" : "'")
            + hangingHosts.at(i).Address(QStringLiteral("/hang.php?%1").arg(i + 1)).toUtf8() + "'";
    }
    TestPeers::LocalWebHost pictureHost;
    pictureHost.AddHangingPath(QStringLiteral("/hang.php"));
    host.AddPage(QStringLiteral("/slow.html"),
        "<html><head><title>Slow</title></head><body><p>Loading its picture</p><img src='"
            + pictureHost.Address(QStringLiteral("/hang.php?picture")).toUtf8() + "'></body></html>");
    host.AddPage(QStringLiteral("/hanging.html"),
        // Each click the next host's address.
        "<html><head><title>Hanging</title></head><body style='margin:0'><a id='hang' href='#' "
        "target='_blank'"
        " onclick=\"this.href = ["
            + hangAddresses + "][window.hangs = (window.hangs || 0) + 1, window.hangs - 1];\"" + kBlock
            + ">Hang</a><a id='slow' href='/slow.html' target='_blank'" + kBlock
            + ">Slow</a><a id='pop' href='/popup.html' target='_blank'" + kBlock
            + ">Reading</a></body></html>");
    winTestInternet* window = OpenQuiz(QStringLiteral("Abc12"));
    Load(ViewerOf(window), host.Address(QStringLiteral("/hanging.html")));
    int made = 0;
    std::unique_ptr<PopUpFate> slow;
    QObject::connect(PopUpsOf(window), &PopUpWindows::Opened, window, [&](winWebBrowse* popUp) {
        ++made;
        if (!slow)
            slow = std::make_unique<PopUpFate>(popUp);
    });
    ASSERT_TRUE(ClickId(ViewerOf(window), "slow"));
    ASSERT_TRUE(WaitFor([&] { return slow != nullptr; })) << WebPageWaits::EngineState(host);
    for (size_t clicked = 1; clicked <= hangingHosts.size(); ++clicked) {
        ASSERT_TRUE(ClickId(ViewerOf(window), "hang"));
        ASSERT_TRUE(WaitFor([&] {
            return hangingHosts.at(clicked - 1)
                .Requests.contains(QStringLiteral("/hang.php?%1").arg(clicked));
        })) << WebPageWaits::EngineState(host);
    }
    EXPECT_EQ(made, PopUpWindows::kMostOpen);

    // The slow pop-up is shown once its time has come if its page had committed by then, and closed
    // unseen if not; opened again with more time until it has committed in time.
    int slowOpened = 1;
    for (double limit = seconds;; limit *= 2) {
        ASSERT_TRUE(WaitFor([&] { return slow->Decided(); }, static_cast<int>(limit * 1000) + 20000))
            << WebPageWaits::EngineState(host);
        if (slow->committedWhenShown)
            break;
        ASSERT_FALSE(*slow->committedWhenClosedUnseen) << "a pop-up whose page had committed closed unseen";
        ASSERT_LT(limit, 20 * TestPeers::TimeFactor())
            << "no slow pop-up committed within " << limit << " s; " << WebPageWaits::EngineState(host);
        qputenv("PELLIDOR_POPUP_LOAD_SECONDS", QByteArray::number(limit * 2));
        slow.reset();
        ASSERT_TRUE(ClickId(ViewerOf(window), "slow"));
        ASSERT_TRUE(WaitFor([&] { return slow != nullptr; })) << WebPageWaits::EngineState(host);
        ++slowOpened;
    }
    EXPECT_TRUE(*slow->committedWhenShown);
    // Still loading: its picture was asked for, and never came.
    ASSERT_TRUE(WaitFor([&] { return pictureHost.Requests.count(QStringLiteral("/hang.php?picture")) >= 1; }))
        << WebPageWaits::EngineState(host);

    // The hanging ones, which never commit, have closed unseen: one pop-up shows, and one more
    // opens.
    ASSERT_TRUE(WaitFor([] { return UnseenBrowserWindows() == 0; })) << WebPageWaits::EngineState(host);
    ASSERT_EQ(BrowserWindows().size(), 1);
    EXPECT_EQ(BrowserWindows().first()->HTMLViewer1()->page()->title(), QStringLiteral("Slow"));
    ASSERT_TRUE(ClickId(ViewerOf(window), "pop"));
    ASSERT_TRUE(WaitFor([&] { return BrowserWindows().size() == 2; })) << WebPageWaits::EngineState(host);
    EXPECT_EQ(made, PopUpWindows::kMostOpen + slowOpened);
}

} // namespace
