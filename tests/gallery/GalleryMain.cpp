// The gallery program: shows one page, lists the pages, renders pages into PNG files, or checks
// that no page shows a text cut off.
//
//   pellidor_gallery --list
//   pellidor_gallery [--font <font>] <page>
//   pellidor_gallery [--font <font>] --screenshots <folder> [<page>...]
//   pellidor_gallery [--font <font>] --fit-check [<page>...]
//
// --font sets the interface font the pages are shown in, as a student's desktop sets it: a size
// in pixels or points ("13px", "11pt"), optionally after a family ("DejaVu Sans 12pt"; DejaVu Sans
// when none is given).
#include "Gallery.h"
#include "support/TestFonts.h"
#include "support/WebPageWaits.h"
#include "testwindow/TestPageLoader.h"
#include "testwindow/winTest.h"
#include "textfit/TextFit.h"
#include "ui/Canvas.h"
#include "util/General.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QTextStream>
#include <QWebEngineView>
#include <QWidget>
#include <QWindow>
#include <memory>
#include <optional>

namespace {

std::optional<GalleryPage> pageNamed(const QString& name)
{
    for (const GalleryPage& page : GalleryPages())
        if (page.name == name)
            return page;
    return std::nullopt;
}

void listPages(QTextStream& out)
{
    for (const GalleryPage& page : GalleryPages())
        out << page.name.leftJustified(12) << " " << page.description << "\n";
}

// Whether the page shows what a student would see: its windows are on the screen (a full-screen
// one at the screen's size), every web view of a shown window is shown and has loaded and painted
// a web page, and every test window has built its page.
bool pageReady()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->isVisible())
            continue;
        if (widget->windowHandle() == nullptr || !widget->windowHandle()->isExposed())
            return false;
        if ((widget->windowState() & Qt::WindowFullScreen) && widget->screen() != nullptr
            && widget->geometry() != widget->screen()->geometry())
            return false;
        const auto* test = qobject_cast<const winTest*>(widget);
        if (test != nullptr && test->TestLoadThread1() != nullptr && test->TestLoadThread1()->IsRunning())
            return false;
    }
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* view = qobject_cast<QWebEngineView*>(widget);
        if (view == nullptr || !view->window()->isVisible())
            continue;
        // A window's web view hidden is one being moved (as into the framed full screen).
        if (!view->isVisible() || view->page()->isLoading()
            || !view->url().scheme().startsWith(QLatin1String("http")) || !WebPageWaits::HasPainted(view))
            return false;
    }
    return true;
}

// Runs the event loop until the page is ready for its picture. The limit only keeps a page that
// never gets there from stopping the run; its picture is taken as it stands.
void settle(const GalleryPage& page, QWidget* window)
{
    QDeadlineTimer limit(30000);
    while (!(pageReady() && (!page.ready || page.ready(window))) && !limit.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    // Painted now, so a picture of the whole screen shows every window as it stands.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible())
            widget->repaint();
}

// The pages named, or every page; nothing when a name is unknown.
std::optional<QList<GalleryPage>> pagesNamed(const QStringList& names)
{
    if (names.isEmpty())
        return GalleryPages();
    QList<GalleryPage> pages;
    for (const QString& name : names) {
        const std::optional<GalleryPage> page = pageNamed(name);
        if (!page) {
            QTextStream(stderr) << "No gallery page named " << name << "\n";
            return std::nullopt;
        }
        pages.append(*page);
    }
    return pages;
}

// "13px", "11pt" or "<family> 12pt"; nothing when the text names no size.
std::optional<QFont> fontNamed(const QString& setting)
{
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(.*?)\\s*([0-9]+(?:\\.[0-9]+)?)\\s*(px|pt)\\s*$"));
    const QRegularExpressionMatch match = pattern.match(setting);
    if (!match.hasMatch())
        return std::nullopt;
    const QString family = match.captured(1).isEmpty() ? QStringLiteral("DejaVu Sans") : match.captured(1);
    QFont font(family);
    const double size = match.captured(2).toDouble();
    if (!(size > 0))
        return std::nullopt;
    if (match.captured(3) == QLatin1String("px"))
        font.setPixelSize(qRound(size));
    else
        font.setPointSizeF(size);
    return font;
}

// The test window's page canvas is where its page scrolls: what it cuts is out of view, not cut.
bool isScrollingPage(const QWidget* widget)
{
    const auto* test = qobject_cast<const winTest*>(widget->window());
    return test != nullptr && test->Canvas1() == widget;
}

int checkPages(const QStringList& names)
{
    const std::optional<QList<GalleryPage>> pages = pagesNamed(names);
    if (!pages)
        return 2;
    QTextStream out(stdout);
    const QFont font = QApplication::font();
    out << "Interface font " << font.family() << " " << QFontInfo(font).pixelSize() << " px ("
        << font.pointSizeF() << " pt at " << QGuiApplication::primaryScreen()->logicalDotsPerInchY()
        << " dpi)\n";
    int clipped = 0;
    for (const GalleryPage& page : *pages) {
        std::unique_ptr<QWidget> window(page.make());
        window->show();
        settle(page, window.get());
        const QList<TextFit::ClippedText> found = TextFit::ClippedTexts(window.get(), isScrollingPage);
        for (const TextFit::ClippedText& text : found)
            out << page.name << ": " << text.Describe() << "\n";
        out << page.name << ": "
            << (found.isEmpty() ? QStringLiteral("every text fits")
                                : QStringLiteral("%1 cut").arg(found.size()))
            << "\n";
        out.flush();
        clipped += static_cast<int>(found.size());
    }
    out << clipped << " cut texts on " << pages->size() << " pages\n";
    return clipped == 0 ? 0 : 1;
}

int renderPages(const QString& folder, const QStringList& names)
{
    QTextStream err(stderr);
    if (!QDir().mkpath(folder)) {
        err << "Cannot make the folder " << folder << "\n";
        return 1;
    }
    const std::optional<QList<GalleryPage>> named = pagesNamed(names);
    if (!named)
        return 2;
    const QList<GalleryPage>& pages = *named;
    int failures = 0;
    for (const GalleryPage& page : pages) {
        std::unique_ptr<QWidget> window(page.make());
        window->show();
        settle(page, window.get());
        const QString path = QDir(folder).filePath(page.name + QStringLiteral(".png"));
        const QPixmap picture = page.wholeScreen && window->screen() != nullptr
            ? window->screen()->grabWindow(0)
            : window->grab();
        if (!picture.save(path, "PNG")) {
            err << "Could not write " << path << "\n";
            ++failures;
            continue;
        }
        QTextStream(stdout) << path << "\n";
    }
    // Windows a page closed as it went (its pop-ups) are deleted before the web engine shuts down.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // The pages are measured as the tests measure the windows, whichever fonts the machine has.
    UseTestFontConfiguration();
    QApplication app(argc, argv);
    // The program behaves as its Mac OS X self once it opens; so do the pages.
    General::SetVersionFlagsFromSystem();

    QStringList arguments = QApplication::arguments().mid(1);
    QTextStream out(stdout);
    if (arguments.size() >= 2 && arguments.first() == QLatin1String("--font")) {
        const std::optional<QFont> font = fontNamed(arguments.at(1));
        if (!font) {
            QTextStream(stderr) << "No font size in " << arguments.at(1)
                                << " (13px, 11pt, DejaVu Sans 12pt)\n";
            return 2;
        }
        QApplication::setFont(*font);
        arguments = arguments.mid(2);
    }
    if (arguments.isEmpty() || arguments.first() == QLatin1String("--list")
        || arguments.first() == QLatin1String("--help")) {
        out << "Usage: pellidor_gallery [--font <font>] <page> | --list | --screenshots <folder> [<page>...]"
               " | --fit-check [<page>...]\n\nPages:\n";
        listPages(out);
        return arguments.isEmpty() ? 2 : 0;
    }
    if (arguments.first() == QLatin1String("--screenshots")) {
        if (arguments.size() < 2) {
            QTextStream(stderr) << "--screenshots needs a folder\n";
            return 2;
        }
        return renderPages(arguments[1], arguments.mid(2));
    }
    if (arguments.first() == QLatin1String("--fit-check"))
        return checkPages(arguments.mid(1));
    const std::optional<GalleryPage> page = pageNamed(arguments.first());
    if (!page) {
        QTextStream(stderr) << "No gallery page named " << arguments.first() << "\n";
        listPages(out);
        return 2;
    }
    std::unique_ptr<QWidget> window(page->make());
    window->show();
    return QApplication::exec();
}
