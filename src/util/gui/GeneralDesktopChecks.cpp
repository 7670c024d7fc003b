#include "util/gui/GeneralDesktopChecks.h"

#include "util/Settings.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcDesktopChecks, "pellidor.desktopchecks")

namespace General {

namespace {

void logDecision(const QString& text)
{
    qCInfo(lcDesktopChecks, "%s", qUtf8Printable(text));
}

void emptyClipboard()
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(QString());
}

enum class DesktopItemKind
{
    File,
    Folder,
    Alias,
    Other, // a device, a pipe or a socket: not a file the screen capture writes
};

struct DesktopItem
{
    QString name;
    QByteArray fileName; // the name's bytes on disk, kept for the deletion
    DesktopItemKind kind = DesktopItemKind::Other;
};

DesktopItemKind kindAt(int folder, const QByteArray& fileName)
{
    struct stat info = {};
    if (::fstatat(folder, fileName.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return DesktopItemKind::Other;
    if (S_ISLNK(info.st_mode))
        return DesktopItemKind::Alias;
    if (S_ISDIR(info.st_mode))
        return DesktopItemKind::Folder;
    return S_ISREG(info.st_mode) ? DesktopItemKind::File : DesktopItemKind::Other;
}

// The desktop folder, opened once: its items are read and deleted through this handle, so the
// folder examined is the folder deleted from, whatever happens to its path meanwhile.
class OpenedDesktop
{
public:
    OpenedDesktop()
    {
        const QString path = DesktopFolder();
        if (path.isEmpty())
            return;
        myFolder = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    ~OpenedDesktop()
    {
        if (myFolder >= 0)
            ::close(myFolder);
    }
    OpenedDesktop(const OpenedDesktop&) = delete;
    OpenedDesktop& operator=(const OpenedDesktop&) = delete;

    bool IsOpen() const { return myFolder >= 0; }

    // The desktop folder is the home folder itself when no desktop folder is set up; its files
    // are the user's own and not the checks' business.
    bool IsHomeFolder() const
    {
        struct stat desktop = {};
        struct stat home = {};
        return IsOpen() && ::fstat(myFolder, &desktop) == 0
            && ::stat(QFile::encodeName(QDir::homePath()).constData(), &home) == 0
            && desktop.st_dev == home.st_dev && desktop.st_ino == home.st_ino;
    }

    // Every item, sorted by name (without regard to case, then with it).
    QList<DesktopItem> Items() const
    {
        QList<DesktopItem> items;
        if (!IsOpen())
            return items;
        const int listing = ::dup(myFolder);
        if (listing < 0)
            return items;
        DIR* dir = ::fdopendir(listing);
        if (dir == nullptr) {
            ::close(listing);
            return items;
        }
        ::rewinddir(dir);
        while (const dirent* entry = ::readdir(dir)) {
            const QByteArray fileName(entry->d_name);
            if (fileName == "." || fileName == "..")
                continue;
            items.append({ QFile::decodeName(fileName), fileName, kindAt(myFolder, fileName) });
        }
        ::closedir(dir);
        std::sort(items.begin(), items.end(), [](const DesktopItem& a, const DesktopItem& b) {
            const int folded = a.name.compare(b.name, Qt::CaseInsensitive);
            return folded != 0 ? folded < 0 : a.name < b.name;
        });
        return items;
    }

    // Deletes the regular file of that name; anything else now standing under it stays.
    void DeleteFile(const QByteArray& fileName) const
    {
        if (kindAt(myFolder, fileName) == DesktopItemKind::File)
            ::unlinkat(myFolder, fileName.constData(), 0);
    }

private:
    int myFolder = -1;
};

// The framework's numeric test, as strict as a plain number: digits with an optional sign,
// decimal part and exponent, nothing around them.
bool isNumeric(const QString& text)
{
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?$"));
    return number.match(text).hasMatch();
}

const QString kPicturePrefix = QStringLiteral("Picture ");
const QString kScreenShotPrefix = QStringLiteral("Screen shot ");

// Logs the decision on one file; true when it is a screenshot taken during the test.
bool IsNewScreenshot(const QString& name, const QSet<QString>& startingNames)
{
    logDecision(QStringLiteral("Evaluating ") + name + QStringLiteral("..."));
    if (startingNames.contains(name.toCaseFolded())) {
        logDecision(QStringLiteral("File existed at start, so not deleting."));
        return false;
    }
    const bool picture = name.left(kPicturePrefix.size()).compare(kPicturePrefix, Qt::CaseInsensitive) == 0;
    const bool screenShot
        = name.left(kScreenShotPrefix.size()).compare(kScreenShotPrefix, Qt::CaseInsensitive) == 0;
    if (!picture && !screenShot) {
        logDecision(QStringLiteral("Name doesn't start with Picture or Screen shot, so not deleting."));
        return false;
    }
    const QString extension = name.section(QLatin1Char('.'), -1);
    if (extension.compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0
        && extension.compare(QLatin1String("png"), Qt::CaseInsensitive) != 0
        && extension.compare(QLatin1String("tiff"), Qt::CaseInsensitive) != 0) {
        logDecision(QStringLiteral("Extension isn't pdf, png, or tiff, so not deleting."));
        return false;
    }
    if (picture) {
        const qsizetype length
            = std::max<qsizetype>(0, name.size() - extension.size() - kPicturePrefix.size() - 1);
        if (!isNumeric(name.mid(kPicturePrefix.size(), length))) {
            logDecision(QStringLiteral(
                "Name starts with Picture, but remainder (minus extension) isn't numeric. Not deleting."));
            return false;
        }
    }
    logDecision(QStringLiteral("success: DELETING ") + name);
    return true;
}

const QString kNameSeparator = QStringLiteral(" $$$ ");

} // namespace

QString DesktopFolder()
{
    return Settings::Value("PELLIDOR_DESKTOP_FOLDER", QStringLiteral("Desktop/Folder"),
        QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

QStringList SecurityPreTest()
{
    emptyClipboard();
    QStringList names;
    const OpenedDesktop desktop;
    for (const DesktopItem& item : desktop.Items())
        names.append(item.name);
    logDecision(QStringLiteral("Before the test, starting files are ") + names.join(kNameSeparator));
    return names;
}

void SecurityPostTest(const QStringList& startingNames)
{
    emptyClipboard();
    logDecision(QStringLiteral("After the test, starting files are ") + startingNames.join(kNameSeparator));
    const OpenedDesktop desktop;
    if (!desktop.IsOpen()) {
        logDecision(QStringLiteral("Desktop folder not found, so not deleting."));
        return;
    }
    if (desktop.IsHomeFolder()) {
        logDecision(QStringLiteral("Desktop folder is the home folder, so not deleting."));
        return;
    }
    QSet<QString> starting;
    for (const QString& name : startingNames)
        starting.insert(name.toCaseFolded());
    QList<QByteArray> toDelete;
    for (const DesktopItem& item : desktop.Items()) {
        if (item.kind != DesktopItemKind::File)
            continue;
        if (IsNewScreenshot(item.name, starting))
            toDelete.append(item.fileName);
    }
    for (const QByteArray& fileName : std::as_const(toDelete))
        desktop.DeleteFile(fileName);
}

} // namespace General
