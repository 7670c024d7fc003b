#include "platform/FolderItem.h"

#include "platform/MacFileServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray Encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// Renames without ever replacing the destination.
int RenameNoReplace(const QByteArray& from, const QByteArray& to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the no-replace rename: a hard link fails when the name is taken.
    if (::link(from.constData(), to.constData()) == 0) {
        if (::unlink(from.constData()) == 0)
            return 0;
        const int error = errno;
        ::unlink(to.constData());
        return error;
    }
    if (errno == EEXIST)
        return EEXIST;
    // No hard links either (or a folder): check, then rename.
    struct stat meta = {};
    if (::lstat(to.constData(), &meta) == 0)
        return EEXIST;
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

// Moves a regular file to another device: a complete copy first, then the original goes.
int CopyAcrossDevices(const QByteArray& from, const QByteArray& to)
{
    const int source = ::open(from.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (source < 0)
        return errno;
    struct stat meta = {};
    if (::fstat(source, &meta) != 0 || !S_ISREG(meta.st_mode)) {
        ::close(source);
        return EXDEV;
    }
    const int dest = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (dest < 0) {
        const int error = errno;
        ::close(source);
        return error;
    }
    int error = 0;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(source, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            break;
        }
        if (got == 0)
            break;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(dest, buffer + done, static_cast<size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                error = errno;
                break;
            }
            done += put;
        }
        if (error != 0)
            break;
    }
    if (error == 0 && ::fchmod(dest, meta.st_mode & 07777) != 0)
        error = errno;
    if (error == 0) {
        const struct timespec times[2] = { meta.st_atim, meta.st_mtim };
        ::futimens(dest, times);
    }
    if (error == 0 && ::fsync(dest) != 0)
        error = errno;
    if (::close(dest) != 0 && error == 0)
        error = errno;
    ::close(source);
    if (error == 0 && ::unlink(from.constData()) != 0)
        error = errno;
    if (error != 0)
        ::unlink(to.constData());
    return error;
}

} // namespace

FolderItem::FolderItem(const QString& path)
{
    if (!path.isEmpty())
        myPath = QDir::cleanPath(QDir(path).absolutePath());
}

FolderItem FolderItem::ApplicationFolder()
{
    const QString folder = QCoreApplication::instance() != nullptr ? QCoreApplication::applicationDirPath()
                                                                   : QDir::currentPath();
    return FolderItem(folder);
}

namespace {

QStringList VolumeRoots()
{
    QStringList roots = { QStringLiteral("/") };
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        if (!root.isEmpty() && !roots.contains(root))
            roots.append(root);
    }
    return roots;
}

} // namespace

int FolderItem::VolumeCount()
{
    return static_cast<int>(VolumeRoots().size());
}

FolderItem FolderItem::Volume(int index)
{
    const QStringList roots = VolumeRoots();
    if (index < 0 || index >= roots.size())
        return FolderItem();
    return FolderItem(roots.at(index));
}

QString FolderItem::Name() const
{
    if (IsNil() || myPath == QLatin1String("/"))
        return QString();
    return myPath.mid(myPath.lastIndexOf(QLatin1Char('/')) + 1);
}

bool FolderItem::Exists() const
{
    struct stat meta = {};
    return !IsNil() && ::lstat(Encoded(myPath).constData(), &meta) == 0;
}

bool FolderItem::Directory() const
{
    struct stat meta = {};
    return !IsNil() && ::stat(Encoded(myPath).constData(), &meta) == 0 && S_ISDIR(meta.st_mode);
}

FolderItem FolderItem::Parent() const
{
    if (IsNil() || myPath == QLatin1String("/"))
        return FolderItem();
    const qsizetype slash = myPath.lastIndexOf(QLatin1Char('/'));
    return FolderItem(slash <= 0 ? QStringLiteral("/") : myPath.left(slash));
}

FolderItem FolderItem::Child(const QString& name) const
{
    if (IsNil() || name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || name.contains(QLatin1Char('/')) || name.contains(QChar(u'\0')))
        return FolderItem();
    FolderItem child;
    child.myPath = myPath == QLatin1String("/") ? myPath + name : myPath + QLatin1Char('/') + name;
    return child;
}

qint16 FolderItem::MacVRefNum() const
{
    return IsNil() ? 0 : MacFileServices::VolumeReferenceOf(myPath);
}

qint32 FolderItem::MacDirID() const
{
    if (IsNil())
        return 0;
    if (myPath == QLatin1String("/"))
        return 1;
    return MacFileServices::DirectoryIDOf(Parent().AbsolutePath());
}

void FolderItem::MoveFileTo(const FolderItem& destination)
{
    const QString name = QStringLiteral("MoveFileTo");
    const QStringList arguments = { myPath, destination.myPath };
    if (const auto injected = MacFileServices::TakeInjectedResult(name)) {
        myLastErrorCode = *injected;
    } else if (IsNil() || destination.IsNil()) {
        myLastErrorCode = EINVAL;
    } else {
        const QByteArray from = Encoded(myPath);
        const QByteArray to = Encoded(destination.myPath);
        myLastErrorCode = RenameNoReplace(from, to);
        if (myLastErrorCode == EXDEV)
            myLastErrorCode = CopyAcrossDevices(from, to);
    }
    MacFileServices::Record({ name, arguments, myLastErrorCode, true });
}

void FolderItem::Delete()
{
    if (IsNil()) {
        myLastErrorCode = EINVAL;
        return;
    }
    const QByteArray path = Encoded(myPath);
    struct stat meta = {};
    if (::lstat(path.constData(), &meta) != 0)
        myLastErrorCode = errno;
    else if (S_ISDIR(meta.st_mode))
        myLastErrorCode = ::rmdir(path.constData()) == 0 ? 0 : errno;
    else
        myLastErrorCode = ::unlink(path.constData()) == 0 ? 0 : errno;
}
