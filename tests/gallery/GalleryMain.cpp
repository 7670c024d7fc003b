// The gallery program: shows one page, lists the pages, renders pages into PNG files, or checks
// that every page shows its texts whole, readable and sharp under the desktop settings a student
// may have.
//
//   pellidor_gallery --list
//   pellidor_gallery [<setting>...] <page>
//   pellidor_gallery [<setting>...] --screenshots <folder> [<page>...]
//   pellidor_gallery [--font <font>] --fit-check [--palette <palettes>] [--scale <scales>]
//                    [--screen <w>x<h>,...|none] [<page>...]
//
// The settings, as a student's desktop sets them:
//   --font <font>       the interface font: a size in pixels or points ("13px", "11pt"), optionally
//                       after a family ("Noto Sans 12pt"; DejaVu Sans when none is given)
//   --palette <name>    the desktop's palette: light, dark or contrast (high contrast)
//   --scale <scale>     the screen's scale (device pixels per logical pixel), 1 to 2
//
// --fit-check takes comma-separated lists: palettes (all three by default), scales (1, 1.5 and 2)
// and the small screens, in device pixels, that the locked-down test page is checked on at scale
// 2 (1024x768 and 1280x800; none with "none"). The palettes change under each page; each scale
// and each small screen is checked by a process of its own. It names the page, the setting, the
// control and the numbers of every text cut off or too faint, every picture drawn at another
// device pixel ratio than the screen's and every part of a window off screen; and, as a screen
// reader reads the program's windows, every window without its title or its role of a frame, a
// dialog or an alert, and every control the keyboard reaches without a name or its kind's role.
#include "Gallery.h"
#include "fonts/TextFonts.h"
#include "support/Named.h"
#include "support/TestFonts.h"
#include "support/WebPageWaits.h"
#include "testwindow/TestPageLoader.h"
#include "testwindow/winTest.h"
#include "textfit/DesktopPalettes.h"
#include "textfit/DrawnPictures.h"
#include "textfit/ScreenFit.h"
#include "textfit/ScreenReading.h"
#include "textfit/TextContrast.h"
#include "textfit/TextFit.h"
#include "ui/Canvas.h"
#include "ui/FrameworkWindow.h"
#include "util/General.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QGuiApplication>
#include <QMap>
#include <QMessageBox>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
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
// never gets there from stopping the run (its picture is taken as it stands), and grows with the
// machine's load as the tests' deadlines do.
void settle(const GalleryPage& page, QWidget* window)
{
    if (!TestPeers::WaitFor([&] { return pageReady() && (!page.ready || page.ready(window)); }, 30000))
        QTextStream(stderr) << "Page " << page.name
                            << " was not ready in time: its picture shows it as it stands\n";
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
    return test != nullptr && Named<Canvas>(test, "Canvas1") == widget;
}

// The desktop settings a run of the gallery stands for, as given on its command line.
struct Settings
{
    QString font;
    QList<TextFit::DesktopPalette> palettes;
    QList<double> scales;
    // The small screens the locked-down page is checked on, in device pixels; none with "none".
    QList<QSize> screens;
    bool screensGiven = false;
    QStringList rest;
    QString error;
};

// A screen's size in device pixels: "1024x768".
QSize screenNamed(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{3,5})x([0-9]{3,5})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch() ? QSize(match.captured(1).toInt(), match.captured(2).toInt()) : QSize();
}

// Reads the settings that stand before the command and, for the fit check, after it.
void readSettings(QStringList& arguments, Settings& settings)
{
    while (arguments.size() >= 2) {
        const QString option = arguments.first();
        const QStringList values = arguments.at(1).split(QLatin1Char(','));
        if (option == QLatin1String("--font")) {
            settings.font = arguments.at(1);
        } else if (option == QLatin1String("--palette")) {
            for (const QString& name : values) {
                const std::optional<TextFit::DesktopPalette> palette = TextFit::PaletteNamed(name);
                if (!palette) {
                    settings.error = QStringLiteral("No palette named %1 (light, dark, contrast)").arg(name);
                    return;
                }
                settings.palettes.append(*palette);
            }
        } else if (option == QLatin1String("--scale")) {
            for (const QString& value : values) {
                bool ok = false;
                const double scale = value.toDouble(&ok);
                if (!ok || scale < 1 || scale > 4) {
                    settings.error = QStringLiteral("No scale in %1 (1, 1.5, 2)").arg(value);
                    return;
                }
                settings.scales.append(scale);
            }
        } else if (option == QLatin1String("--screen")) {
            settings.screensGiven = true;
            for (const QString& value : values) {
                if (value == QLatin1String("none"))
                    continue;
                const QSize screen = screenNamed(value);
                if (screen.isEmpty()) {
                    settings.error = QStringLiteral("No screen size in %1 (1024x768)").arg(value);
                    return;
                }
                settings.screens.append(screen);
            }
        } else {
            return;
        }
        arguments = arguments.mid(2);
    }
}

Settings settingsFrom(QStringList arguments)
{
    Settings settings;
    readSettings(arguments, settings);
    if (settings.error.isEmpty() && !arguments.isEmpty()
        && arguments.first() == QLatin1String("--fit-check")) {
        QStringList after = arguments.mid(1);
        readSettings(after, settings);
        arguments = QStringList { arguments.first() } + after;
    }
    settings.rest = arguments;
    return settings;
}

// The page the small screens are checked with.
const QString kLockedPage = QStringLiteral("test-locked");

QString describe(const QFont& font, TextFit::DesktopPalette palette, double scale, const QSize& screen)
{
    const QString size = font.pixelSize() > 0 ? QStringLiteral("%1px").arg(font.pixelSize())
                                              : QStringLiteral("%1pt").arg(font.pointSizeF());
    QString setting
        = QStringLiteral("%1 %2, %3, scale %4").arg(font.family(), size, TextFit::NameOf(palette)).arg(scale);
    if (!screen.isEmpty())
        setting += QStringLiteral(", screen %1x%2").arg(screen.width()).arg(screen.height());
    return setting;
}

// What the checks found under one setting.
struct Findings
{
    int cut = 0;
    int faint = 0;
    int blurred = 0;
    int offScreen = 0;
    int unread = 0;

    int Total() const { return cut + faint + blurred + offScreen + unread; }
    QString Describe() const
    {
        return QStringLiteral("%1 cut texts, %2 faint texts, %3 blurred pictures, %4 parts off screen, %5 "
                              "faults for a screen reader")
            .arg(cut)
            .arg(faint)
            .arg(blurred)
            .arg(offScreen)
            .arg(unread);
    }
};

QList<QWidget*> shownWindows()
{
    QList<QWidget*> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            windows.append(window);
    return windows;
}

// Checks one page under every palette: the page is made once, and the desktop's palette changes
// under it as a desktop changes it while a program runs. What does not depend on the colours
// (cut texts, pictures, what lies off screen) is measured under the first palette.
void checkPage(const GalleryPage& page, const Settings& settings, const QSize& screen,
    QMap<TextFit::DesktopPalette, Findings>& findings, QTextStream& out)
{
    const QFont font = QApplication::font();
    const double scale = QGuiApplication::primaryScreen()->devicePixelRatio();
    QApplication::setPalette(TextFit::PaletteOf(settings.palettes.first()));
    std::unique_ptr<QWidget> window(page.make());
    window->show();
    settle(page, window.get());
    for (TextFit::DesktopPalette palette : settings.palettes) {
        const bool first = palette == settings.palettes.first();
        if (!first) {
            QApplication::setPalette(TextFit::PaletteOf(palette));
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        Findings& found = findings[palette];
        const QString where
            = QStringLiteral("%1 [%2]: ").arg(page.name, describe(font, palette, scale, screen));
        for (QWidget* shown : shownWindows()) {
            if (first) {
                for (const TextFit::ClippedText& text : TextFit::ClippedTexts(shown, isScrollingPage)) {
                    out << where << "cut: " << text.Describe() << "\n";
                    ++found.cut;
                }
                for (const TextFit::BlurredPicture& picture : TextFit::BlurredPictures(shown)) {
                    out << where << "blurred: " << picture.Describe() << "\n";
                    ++found.blurred;
                }
                // The program's windows and message boxes, not the gallery's own page holders.
                if (qobject_cast<FrameworkWindow*>(shown) != nullptr
                    || qobject_cast<QMessageBox*>(shown) != nullptr) {
                    for (const QString& fault : ScreenReading::Faults(shown)) {
                        out << where << "screen reader: " << fault << "\n";
                        ++found.unread;
                    }
                }
                if (page.name == kLockedPage) {
                    for (const TextFit::OffScreenPart& part :
                        TextFit::OffScreenParts(shown, isScrollingPage)) {
                        out << where << "off screen: " << part.Describe() << "\n";
                        ++found.offScreen;
                    }
                }
            }
            for (const TextFit::FaintText& text : TextFit::FaintTexts(shown)) {
                out << where << "faint: " << text.Describe() << "\n";
                ++found.faint;
            }
        }
    }
    out.flush();
    window.reset();
    // Windows a page closed as it went are gone before the next page opens.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The checks of the pages under the palettes, at this process's scale and screen.
int checkPages(const QList<GalleryPage>& pages, const Settings& settings, const QSize& screen)
{
    QTextStream out(stdout);
    const QFont font = QApplication::font();
    const QScreen* shown = QGuiApplication::primaryScreen();
    out << "Interface font " << font.family() << " " << QFontInfo(font).pixelSize() << " px ("
        << font.pointSizeF() << " pt at " << shown->logicalDotsPerInchY() << " dpi), screen "
        << shown->geometry().width() << " x " << shown->geometry().height() << " at scale "
        << shown->devicePixelRatio() << "\n";
    QElapsedTimer time;
    time.start();
    QMap<TextFit::DesktopPalette, Findings> findings;
    for (const GalleryPage& page : pages)
        checkPage(page, settings, screen, findings, out);
    int total = 0;
    for (TextFit::DesktopPalette palette : settings.palettes) {
        out << "[" << describe(font, palette, shown->devicePixelRatio(), screen)
            << "]: " << findings[palette].Describe() << " on " << pages.size() << " pages\n";
        total += findings[palette].Total();
    }
    out << "(" << pages.size() << " pages in " << time.elapsed() / 1000.0 << " s)\n";
    out.flush();
    return total == 0 ? 0 : 1;
}

// Several scales or screens: each is checked by a process of its own, as a desktop sets the scale
// before a program starts.
int checkInProcesses(const QList<GalleryPage>& pages, const Settings& settings)
{
    QStringList palettes;
    for (TextFit::DesktopPalette palette : settings.palettes)
        palettes.append(TextFit::NameOf(palette));
    QStringList names;
    for (const GalleryPage& page : pages)
        names.append(page.name);
    QList<QStringList> runs;
    for (double scale : settings.scales)
        runs.append({ QStringLiteral("--scale"), QString::number(scale), QStringLiteral("--screen"),
            QStringLiteral("none") });
    if (names.contains(kLockedPage)) {
        for (const QSize& screen : settings.screens)
            runs.append({ QStringLiteral("--scale"), QStringLiteral("2"), QStringLiteral("--screen"),
                QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height()) });
    }
    int result = 0;
    for (const QStringList& run : std::as_const(runs)) {
        QStringList arguments;
        if (!settings.font.isEmpty())
            arguments << QStringLiteral("--font") << settings.font;
        arguments << QStringLiteral("--fit-check") << QStringLiteral("--palette")
                  << palettes.join(QLatin1Char(',')) << run;
        arguments << (run.last() == QLatin1String("none") ? names : QStringList { kLockedPage });
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), arguments);
        if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit) {
            QTextStream(stderr) << "The check " << run.join(QLatin1Char(' ')) << " did not finish\n";
            result = 1;
        } else if (child.exitCode() != 0) {
            result = 1;
        }
    }
    return result;
}

int renderPages(const QString& folder, const QList<GalleryPage>& pages)
{
    QTextStream err(stderr);
    if (!QDir().mkpath(folder)) {
        err << "Cannot make the folder " << folder << "\n";
        return 1;
    }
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

// The offscreen platform's screen: the size asked for, or room for every page (the screenshots'
// 1600 x 1200 logical pixels) at the scale. Written before the application starts.
bool useOffscreenScreen(const QSize& asked, double scale, QTemporaryDir& folder)
{
    if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen")))
        return true;
    const QSize size = !asked.isEmpty() ? asked : QSize(qRound(1600 * scale), qRound(1200 * scale));
    const QString path = folder.filePath(QStringLiteral("screen.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QStringLiteral("{ \"screens\": [ { \"name\": \"screen\", \"x\": 0, \"y\": 0, \"width\": %1, "
                              "\"height\": %2, \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1 } ] }")
                   .arg(size.width())
                   .arg(size.height())
                   .toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", QStringLiteral("offscreen:configfile=%1").arg(path).toLocal8Bit());
    return true;
}

int usage(const QString& error)
{
    QTextStream err(stderr);
    if (!error.isEmpty())
        err << error << "\n";
    err << "Usage: pellidor_gallery [--font <font>] [--palette light|dark|contrast] [--scale <scale>] <page> "
           "| --list"
           " | --screenshots <folder> [<page>...]\n"
           "       pellidor_gallery [--font <font>] --fit-check [--palette <palettes>] [--scale <scales>]"
           " [--screen <w>x<h>,...|none] [<page>...]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // The pages are measured as the tests measure the windows, whichever fonts the machine has.
    UseTestFontConfiguration();
    QStringList raw;
    for (int i = 1; i < argc; ++i)
        raw.append(QString::fromLocal8Bit(argv[i]));
    Settings settings = settingsFrom(raw);
    if (!settings.error.isEmpty())
        return usage(settings.error);
    const QStringList command = settings.rest;
    const bool fitCheck = !command.isEmpty() && command.first() == QLatin1String("--fit-check");
    if (settings.palettes.isEmpty())
        settings.palettes = fitCheck ? TextFit::DesktopPalettes() : QList { TextFit::DesktopPalette::Light };
    if (settings.scales.isEmpty())
        settings.scales = fitCheck ? QList<double> { 1, 1.5, 2 } : QList<double> { 1 };
    if (!settings.screensGiven && fitCheck)
        settings.screens = { QSize(1024, 768), QSize(1280, 800) };
    if (!fitCheck
        && (settings.palettes.size() > 1 || settings.scales.size() > 1 || !settings.screens.isEmpty()))
        return usage(QStringLiteral("Only the fit check takes several palettes or scales, and screens"));
    // A check of one scale, or of one small screen, runs here; more run in processes of their own.
    const bool here = settings.scales.size() == 1 && settings.screens.size() <= 1
        && (settings.screens.isEmpty() || settings.screensGiven);
    // A scale is the screen's, set before the application starts, as a desktop sets it.
    const double scale = settings.scales.first();
    const QSize screen = settings.screens.isEmpty() ? QSize() : settings.screens.first();
    QTemporaryDir screenFolder;
    if (here) {
        if (scale != 1)
            qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
        if (!useOffscreenScreen(screen, scale, screenFolder))
            return usage(QStringLiteral("No screen for the offscreen platform"));
    }

    QApplication app(argc, argv);
    TextFonts::UseInstalledFonts();
    // The program behaves as its Mac OS X self once it opens; so do the pages.
    General::SetVersionFlagsFromSystem();
    QTextStream out(stdout);
    if (!settings.font.isEmpty()) {
        const std::optional<QFont> font = fontNamed(settings.font);
        if (!font)
            return usage(
                QStringLiteral("No font size in %1 (13px, 11pt, DejaVu Sans 12pt)").arg(settings.font));
        // A family that is not installed would be measured in a stand-in.
        if (QFontInfo(*font).family().compare(font->family(), Qt::CaseInsensitive) != 0)
            return usage(QStringLiteral("The font %1 is not installed (%2 stands in for it)")
                             .arg(font->family(), QFontInfo(*font).family()));
        QApplication::setFont(*font);
    }
    if (command.isEmpty() || command.first() == QLatin1String("--list")
        || command.first() == QLatin1String("--help")) {
        out << "Usage: pellidor_gallery [<setting>...] <page> | --list | --screenshots <folder> [<page>...]"
               " | --fit-check [<page>...]\n\nPages:\n";
        listPages(out);
        return command.isEmpty() ? 2 : 0;
    }
    QApplication::setPalette(TextFit::PaletteOf(settings.palettes.first()));
    if (command.first() == QLatin1String("--screenshots")) {
        if (command.size() < 2)
            return usage(QStringLiteral("--screenshots needs a folder"));
        const std::optional<QList<GalleryPage>> pages = pagesNamed(command.mid(2));
        return pages ? renderPages(command.at(1), *pages) : 2;
    }
    if (fitCheck) {
        const std::optional<QList<GalleryPage>> pages = pagesNamed(command.mid(1));
        if (!pages)
            return 2;
        if (!here)
            return checkInProcesses(*pages, settings);
        if (screen.isEmpty())
            return checkPages(*pages, settings, screen);
        const std::optional<QList<GalleryPage>> locked = pagesNamed({ kLockedPage });
        return checkPages(*locked, settings, screen);
    }
    const std::optional<GalleryPage> page = pageNamed(command.first());
    if (!page) {
        QTextStream(stderr) << "No gallery page named " << command.first() << "\n";
        listPages(out);
        return 2;
    }
    std::unique_ptr<QWidget> window(page->make());
    window->show();
    return QApplication::exec();
}
