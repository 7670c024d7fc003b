#include "util/TemporaryFolder.h"

#include "platform/RuntimeException.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TemporaryFolder {

namespace {
constexpr qsizetype kMaxNameBytes = 200; // leaves room for a prefix within the usual 255
constexpr qsizetype kMaxExtensionChars = 16;
// The folders' names: this, then six letters or digits (QTemporaryDir's).
const QString kNamePrefix = QStringLiteral("pellidor-");
// The mark a run puts into its folder once it holds the folder's lock. No temporary file is
// named so: their names start with digits.
const char kRunMark[] = ".pellidor-run";

std::unique_ptr<QTemporaryDir>& folder()
{
    static std::unique_ptr<QTemporaryDir> theFolder;
    return theFolder;
}

// The open folder on which this run holds its lock; -1 when there is none.
int& lockDescriptor()
{
    static int descriptor = -1;
    return descriptor;
}

// Locks the run's new folder and marks it as a run's. A folder this fails for is never taken for
// one left behind: it has no mark.
void lockAndMark(const QString& path)
{
    const QByteArray encoded = QFile::encodeName(path);
    const int descriptor = ::open(encoded.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return;
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        ::close(descriptor);
        return;
    }
    lockDescriptor() = descriptor;
    const int mark
        = ::openat(descriptor, kRunMark, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (mark >= 0)
        ::close(mark);
}

void unlock()
{
    int& descriptor = lockDescriptor();
    if (descriptor >= 0)
        ::close(descriptor);
    descriptor = -1;
}

bool isFolderName(const QString& name)
{
    if (name.size() != kNamePrefix.size() + 6 || !name.startsWith(kNamePrefix))
        return false;
    for (qsizetype i = kNamePrefix.size(); i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')))
            return false;
    }
    return true;
}

// Whether the entry `name` of the open folder `parent` is a folder a killed run left behind;
// when it is, it stays open and locked in `held` while it is removed.
bool leftBehind(int parent, const QByteArray& name, int& held)
{
    struct stat entry
    {
    };
    if (::fstatat(parent, name.constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(entry.st_mode)
        || entry.st_uid != ::geteuid() || (entry.st_mode & 07777) != 0700)
        return false;
    const int descriptor
        = ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct stat opened
    {
    };
    struct stat mark
    {
    };
    // The folder looked at is the one opened; it carries a run's mark; and no running copy of the
    // program holds its lock (this one's own folder included: its lock is held elsewhere).
    if (::fstat(descriptor, &opened) != 0 || opened.st_dev != entry.st_dev || opened.st_ino != entry.st_ino
        || ::fstatat(descriptor, kRunMark, &mark, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(mark.st_mode)
        || mark.st_uid != ::geteuid() || ::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        ::close(descriptor);
        return false;
    }
    held = descriptor;
    return true;
}

bool isSafeCharacter(QChar c)
{
    if (c.isSurrogate())
        return false;
    if (c.isLetterOrNumber() || c.isMark())
        return true;
    switch (c.unicode()) {
    case u' ':
    case u'.':
    case u'_':
    case u'-':
    case u'(':
    case u')':
        return true;
    default:
        return false;
    }
}

qsizetype utf8Size(const QString& text)
{
    return text.toUtf8().size();
}
} // namespace

QString Path()
{
    std::unique_ptr<QTemporaryDir>& dir = folder();
    if (!dir) {
        auto made = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/pellidor-XXXXXX"));
        if (!made->isValid())
            throw NilObjectException(QStringLiteral("General.GetTempFile: no temporary folder (")
                + made->errorString() + QLatin1Char(')'));
        QFile::setPermissions(
            made->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        lockAndMark(made->path());
        dir = std::move(made);
    }
    return dir->path();
}

QString SafeName(const QString& name)
{
    // Mac, Unix and Windows separators all end a path component.
    qsizetype start = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c == u'/' || c == u'\\' || c == u':')
            start = i + 1;
    }
    QString safe;
    for (qsizetype i = start; i < name.size(); ++i)
        safe.append(isSafeCharacter(name.at(i)) ? name.at(i) : QChar(u'_'));

    while (!safe.isEmpty() && (safe.front() == u'.' || safe.front() == u' '))
        safe.remove(0, 1);
    while (!safe.isEmpty() && (safe.back() == u'.' || safe.back() == u' '))
        safe.chop(1);

    QString extension;
    const qsizetype dot = safe.lastIndexOf(u'.');
    if (dot > 0 && safe.size() - dot <= kMaxExtensionChars + 1) {
        extension = safe.mid(dot);
        safe.truncate(dot);
    }
    const qsizetype extensionBytes = utf8Size(extension);
    while (!safe.isEmpty() && utf8Size(safe) + extensionBytes > kMaxNameBytes)
        safe.chop(1);
    while (!safe.isEmpty() && safe.back() == u' ')
        safe.chop(1);
    if (safe.isEmpty())
        safe = QStringLiteral("file");
    return safe + extension;
}

bool Contains(const QString& path)
{
    const std::unique_ptr<QTemporaryDir>& dir = folder();
    if (!dir || path.isEmpty())
        return false;
    const QFileInfo info(path);
    const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
    const QString ours = QFileInfo(dir->path()).canonicalFilePath();
    return !parent.isEmpty() && parent == ours && info.fileName() != QLatin1String(".")
        && info.fileName() != QLatin1String("..");
}

void Remove()
{
    std::unique_ptr<QTemporaryDir>& dir = folder();
    if (dir)
        dir->remove();
    dir.reset();
    unlock();
}

QStringList RemoveLeftBehind()
{
    QStringList removed;
    const QString base = QDir::tempPath();
    const int parent = ::open(QFile::encodeName(base).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0)
        return removed;
    const QStringList names = QDir(base).entryList(
        { kNamePrefix + QLatin1Char('*') }, QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        int held = -1;
        if (!isFolderName(name) || !leftBehind(parent, QFile::encodeName(name), held))
            continue;
        // Links inside are removed, never followed.
        const QString path = base + QLatin1Char('/') + name;
        if (QDir(path).removeRecursively())
            removed.append(path);
        ::close(held);
    }
    ::close(parent);
    return removed;
}

} // namespace TemporaryFolder
