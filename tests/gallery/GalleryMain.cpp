// The gallery program: shows one page, lists the pages, or renders pages into PNG files.
//
//   pellidor_gallery --list
//   pellidor_gallery <page>
//   pellidor_gallery --screenshots <folder> [<page>...]
#include "Gallery.h"
#include "util/General.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QPixmap>
#include <QScreen>
#include <QTextStream>
#include <QTimer>
#include <QWidget>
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

void runFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

int renderPages(const QString& folder, const QStringList& names)
{
    QTextStream err(stderr);
    if (!QDir().mkpath(folder)) {
        err << "Cannot make the folder " << folder << "\n";
        return 1;
    }
    QList<GalleryPage> pages;
    if (names.isEmpty()) {
        pages = GalleryPages();
    } else {
        for (const QString& name : names) {
            const std::optional<GalleryPage> page = pageNamed(name);
            if (!page) {
                err << "No gallery page named " << name << "\n";
                return 2;
            }
            pages.append(*page);
        }
    }
    int failures = 0;
    for (const GalleryPage& page : pages) {
        std::unique_ptr<QWidget> window(page.make());
        window->show();
        runFor(page.settleMilliseconds);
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
    QApplication app(argc, argv);
    // The program behaves as its Mac OS X self once it opens; so do the pages.
    General::SetVersionFlagsFromSystem();

    QStringList arguments = QApplication::arguments().mid(1);
    QTextStream out(stdout);
    if (arguments.isEmpty() || arguments.first() == QLatin1String("--list")
        || arguments.first() == QLatin1String("--help")) {
        out << "Usage: pellidor_gallery <page> | --list | --screenshots <folder> [<page>...]\n\nPages:\n";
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
