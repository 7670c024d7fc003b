/*
 * Shows the Internet quiz window on two fixed HTML pages that a small web host on loopback serves,
 * so no outside site is needed. The window owns its host, registers the pages, sets the web domain
 * for the process and only then loads its address; the page functions differ in the query and in
 * whether a pop-up is wanted. From there the work follows from signals: the loaded quiz page opens
 * the pop-up, and the loaded reading has it sized and placed. WebQuizPopUpShown tells a waiting
 * caller when a pop-up is open, and deleting the window ends the full-screen state.
 */
#include "Gallery.h"
#include "peers/LocalWebHost.h"
#include "support/FrontWindow.h"
#include "support/Named.h"
#include "ui/HTMLViewer.h"
#include "ui/Kiosk.h"
#include "ui/winWebBrowse.h"
#include "webquiz/winTestInternet.h"

#include <QScreen>

namespace {

// A quiz page as a quiz site serves it, with a long title and long question texts.
const QByteArray kQuizPage = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8">
<title>Unit 7 Review: Photosynthesis, Cellular Respiration and the Carbon Cycle (Period 3)</title>
<style>
body { font-family: sans-serif; margin: 16px; color: #222; }
h1 { font-size: 19px; margin: 0 0 4px; }
.info { font-size: 12px; color: #666; margin-bottom: 14px; }
.q { border-top: 1px solid #ddd; padding: 10px 0; font-size: 14px; line-height: 1.4; }
label { display: block; margin: 3px 0 3px 12px; }
input[type=text] { width: 320px; }
button { margin-top: 8px; font-size: 14px; }
</style></head>
<body>
<h1>Unit 7 Review: Photosynthesis, Cellular Respiration and the Carbon Cycle (Period 3)</h1>
<div class="info">Ms. Alvarez-Whitfield &middot; 12 questions &middot; answer every question before you submit</div>
<div class="q">1. In which part of the plant cell do the light-dependent reactions of photosynthesis take
place, and what do they give off as a by-product that the cell does not use itself?
<label><input type="radio" name="q1"> The thylakoid membranes of the chloroplast; oxygen</label>
<label><input type="radio" name="q1"> The stroma of the chloroplast; carbon dioxide</label>
<label><input type="radio" name="q1"> The inner membrane of the mitochondrion; water</label></div>
<div class="q">2. Name the cycle that builds sugar from carbon dioxide.<br>
<input type="text" value="The Calvin cycle"></div>
<div class="q">3. Explain, in two or three sentences, how the carbon in a leaf can end up in the air you breathe out.<br>
<textarea rows="3" cols="60"></textarea></div>
<button>Submit answers</button>
</body></html>)";

// A reading the quiz page opens in a pop-up window.
const QByteArray kPopUpReadingPage = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Reading: The Calvin Cycle</title>
<style>html { min-height: 100%; box-sizing: border-box; border: 2px solid #7a8aa0; background: #eef3fa; }
body { font-family: sans-serif; margin: 12px; font-size: 13px; line-height: 1.4; color: #222; }
h2 { font-size: 16px; margin: 0 0 6px; }</style></head>
<body><h2>The Calvin cycle</h2>
<p>In the stroma of the chloroplast, the enzyme RuBisCO fixes carbon dioxide onto a five-carbon
sugar. The energy and electrons for the next steps come from the ATP and NADPH that the
light-dependent reactions made in the thylakoid membranes.</p>
<p>Three turns of the cycle fix three molecules of carbon dioxide and give one three-carbon sugar
to the rest of the cell.</p></body></html>)";

// The Internet quiz window on a loopback quiz site that stands for the vendor's. Deleting it leaves
// the lock-down that its page may have asked for, and closes its pop-ups.
class GalleryWebQuizWindow : public winTestInternet
{
    // Finds the viewer by its object name. The constructor can already use it, because the base
    // class has built its children by then.
    HTMLViewer* Viewer() const { return Named<HTMLViewer>(this, "htmViewer"); }

public:
    explicit GalleryWebQuizWindow(const QString& path, bool withPopUp = false)
    {
        auto* host = new TestPeers::LocalWebHost;
        // The window owns the host, so the site stays up for as long as the window may load from
        // it.
        host->setParent(this);
        // Registered without a query, although the addresses loaded carry one, such as
        // ?id=Unit7&hidedesktop=1: the page text is the same for both variants.
        host->AddPage(QStringLiteral("/quiz.php"), kQuizPage);
        host->AddPage(QStringLiteral("/reading.html"), kPopUpReadingPage);
        if (withPopUp) {
            // Once the quiz page has loaded, it opens its reading as a click on a link would.
            connect(Viewer(), &HTMLViewer::DocumentComplete, this, [this, host] {
                // The signal comes again when a page is loaded again, and this keeps it from
                // opening a second pop-up.
                if (!OpenWindows<winWebBrowse>(true).isEmpty())
                    return;
                HTMLViewer* viewer = nullptr;
                // The handler fills in the pointer it is given with the viewer of the new window.
                // If it stays null, no window was opened and there is nothing to load.
                htmViewer_NewWindow(viewer);
                if (viewer == nullptr)
                    return;
                // Placed once it shows, which is when its page has loaded.
                QWidget* popUp = viewer->window();
                // Connected before LoadURL, so the signal cannot be missed. The pop-up is the
                // context object, so closing it early ends the connection.
                connect(viewer, &HTMLViewer::DocumentComplete, popUp, [this, popUp] {
                    popUp->resize(440, 300);
                    // The offset is for the top left corner, not the middle: on a screen of 1920
                    // by 1080 at the origin the centre is (959, 539), and the pop-up goes to (999,
                    // 479).
                    if (QScreen* display = screen())
                        popUp->move(display->geometry().center() + QPoint(40, -60));
                });
                viewer->LoadURL(host->Address(QStringLiteral("/reading.html")));
            });
        }
        // Has to stand before LoadURL, so that the loopback address already counts as the quiz
        // site when the first page is asked for.
        qputenv("PELLIDOR_WEB_DOMAIN", "127.0.0.1");
        Viewer()->LoadURL(host->Address(path));
    }
    // Runs before the base class is taken down, so the full-screen state can still be asked for.
    // An exception that left a destructor would end the program, so one from leaving kiosk mode is
    // swallowed and the window goes all the same.
    ~GalleryWebQuizWindow() override
    {
        if (IsFullScreen()) {
            try {
                Kiosk::ExitKioskMode();
            } catch (...) { }
        }
    }
};

} // namespace

QWidget* MakeWebQuizPage()
{
    return new GalleryWebQuizWindow(QStringLiteral("/quiz.php?id=Unit7"));
}

// The same page as before; hidedesktop=1 in the address is all that asks for the full screen.
QWidget* MakeWebQuizFullScreenPage()
{
    return new GalleryWebQuizWindow(QStringLiteral("/quiz.php?id=Unit7&hidedesktop=1"));
}

QWidget* MakeWebQuizPopUpPage()
{
    return new GalleryWebQuizWindow(QStringLiteral("/quiz.php?id=Unit7&hidedesktop=1"), true);
}

// Looks at the open pop-ups of the whole program, so one left from another page counts too. It
// does not ask whether the reading has loaded.
bool WebQuizPopUpShown(QWidget* page)
{
    auto* window = qobject_cast<winTestInternet*>(page);
    return window != nullptr && !OpenWindows<winWebBrowse>(true).isEmpty();
}
