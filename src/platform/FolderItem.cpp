/*
 * Names file-system entries by cleaned absolute path and moves, deletes, opens or creates them
 * through system calls. Queries read the disk afresh, while Name, Parent and Child work on the
 * path text alone. The operations leave their result in the item's last error code, which the next
 * one overwrites. Moving, opening and creating first ask the file services for an injected result,
 * which replaces the disk work, and record the call at the end whether it succeeded or not.
 */
#include "platform/FolderItem.h"

#include "platform/FileType.h"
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

// Renames without ever replacing the destination.
int RenameNoReplace(const QByteArray& from, const QByteArray& to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // Only these two errors mean that the no-replace rename is unavailable; others, EEXIST and
    // EXDEV among them, are the real answer.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the no-replace rename: a hard link fails when the name is taken.
    if (::link(from.constData(), to.constData()) == 0) {
        if (::unlink(from.constData()) == 0)
            return 0;
        // Saved before the next call can change errno. Removing the new link leaves the entry
        // under its old name alone.
        const int error = errno;
        ::unlink(to.constData());
        return error;
    }
    // Other link errors go on to the rename. Between devices that rename reports EXDEV, which
    // MoveFileTo needs to see to start the copy.
    if (errno == EEXIST)
        return EEXIST;
    // No hard links either (or a folder): check, then rename.
    struct stat meta = {};
    // lstat does not follow links, so a dangling link also counts as a taken name.
    if (::lstat(to.constData(), &meta) == 0)
        return EEXIST;
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

// Moves a regular file to another device: a complete copy first, then the source goes.
int CopyAcrossDevices(const QByteArray& from, const QByteArray& to)
{
    const int source = ::open(from.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (source < 0)
        return errno;
    struct stat meta = {};
    // Checked on the open descriptor, so the answer concerns the very file that would be read.
    // Anything but a regular file returns EXDEV, the error that led here.
    if (::fstat(source, &meta) != 0 || !S_ISREG(meta.st_mode)) {
        ::close(source);
        return EXDEV;
    }
    // O_EXCL refuses a name already taken, so the clean-up below can only remove a file made here.
    // The copy stays private to its owner until the source's permissions are applied.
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
        // A write may take fewer bytes than asked: if 4096 of 65536 go through, the next round
        // starts at buffer + 4096.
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
    // Permissions and dates come after the last write, because writing changes the modification
    // date and can clear the set-user-ID bit.
    if (error == 0 && ::fchmod(dest, meta.st_mode & 07777) != 0)
        error = errno;
    if (error == 0) {
        // Access date first, then modification date, as futimens expects. Its result is ignored,
        // so dates that cannot be set do not fail the move.
        const struct timespec times[2] = { meta.st_atim, meta.st_mtim };
        ::futimens(dest, times);
    }
    if (error == 0 && ::fsync(dest) != 0)
        error = errno;
    if (::close(dest) != 0 && error == 0)
        error = errno;
    ::close(source);
    // The source goes only after the copy has been synced and closed without error. If it cannot
    // be removed, the copy is deleted instead, so a failed move does not leave two files.
    if (error == 0 && ::unlink(from.constData()) != 0)
        error = errno;
    if (error != 0)
        ::unlink(to.constData());
    return error;
}

} // namespace

FolderItem::FolderItem(const QString& path)
{
    // Cleaning drops trailing and doubled slashes, which Name and Parent rely on when they cut at
    // the last slash.
    if (!path.isEmpty())
        myPath = QDir::cleanPath(QDir(path).absolutePath());
}

FolderItem FolderItem::ApplicationFolder()
{
    // applicationDirPath needs an application object; without one the current folder stands in.
    const QString folder = QCoreApplication::instance() != nullptr ? QCoreApplication::applicationDirPath()
                                                                   : QDir::currentPath();
    return FolderItem(folder);
}

namespace {

QStringList VolumeRoots()
{
    // The root is put first so that index 0 is fixed; the contains test keeps it from being listed
    // twice.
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
    // The list is read anew at each call, so a volume unmounted after VolumeCount can leave an
    // index past the end; that gives nil.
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
    return !IsNil() && ::lstat(QFile::encodeName(myPath).constData(), &meta) == 0;
}

bool FolderItem::Directory() const
{
    struct stat meta = {};
    return !IsNil() && ::stat(QFile::encodeName(myPath).constData(), &meta) == 0 && S_ISDIR(meta.st_mode);
}

FolderItem FolderItem::Parent() const
{
    if (IsNil() || myPath == QLatin1String("/"))
        return FolderItem();
    const qsizetype slash = myPath.lastIndexOf(QLatin1Char('/'));
    // For "/a" the slash is at 0, and left(0) would give an empty path and so a nil item; the root
    // is returned instead. "/a/b" gives "/a".
    return FolderItem(slash <= 0 ? QStringLiteral("/") : myPath.left(slash));
}

FolderItem FolderItem::Child(const QString& name) const
{
    if (IsNil() || name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || name.contains(QLatin1Char('/')) || name.contains(QChar(u'\0')))
        return FolderItem();
    FolderItem child;
    // The root already ends in a slash, so adding another would give "//name", which would not
    // compare equal to "/name".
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
    // FSSpec's conversion to a file item looks for this 1 to recognise a volume.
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
        const QByteArray from = QFile::encodeName(myPath);
        const QByteArray to = QFile::encodeName(destination.myPath);
        myLastErrorCode = RenameNoReplace(from, to);
        // The item keeps its old path after a successful move; callers go on with the destination
        // item.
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
    const QByteArray path = QFile::encodeName(myPath);
    struct stat meta = {};
    if (::lstat(path.constData(), &meta) != 0)
        myLastErrorCode = errno;
    else if (S_ISDIR(meta.st_mode))
        myLastErrorCode = ::rmdir(path.constData()) == 0 ? 0 : errno;
    else
        myLastErrorCode = ::unlink(path.constData()) == 0 ? 0 : errno;
}

namespace {

// A QFile over an open descriptor, which it closes when it goes.
std::shared_ptr<QFile> FileOnDescriptor(int fd, QIODevice::OpenMode mode, const QString& path)
{
    auto file = std::make_shared<QFile>(path);
    // The descriptor is given up to this function either way: the QFile closes it later, or it is
    // closed here on failure, so callers must not close it again.
    if (!file->open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return nullptr;
    }
    return file;
}

} // namespace

std::shared_ptr<QFile> FolderItem::OpenAsBinaryFile(bool readWrite)
{
    const QString name = QStringLiteral("OpenAsBinaryFile");
    const QStringList arguments
        = { myPath, readWrite ? QStringLiteral("read and write") : QStringLiteral("read") };
    std::shared_ptr<QFile> file;
    // An injected result leaves the file unopened and the returned pointer null.
    if (const auto injected = MacFileServices::TakeInjectedResult(name)) {
        myLastErrorCode = *injected;
    } else if (IsNil()) {
        myLastErrorCode = EINVAL;
    } else {
        const int fd
            = ::open(QFile::encodeName(myPath).constData(), (readWrite ? O_RDWR : O_RDONLY) | O_CLOEXEC);
        struct stat meta = {};
        if (fd < 0) {
            myLastErrorCode = errno;
        } else if (::fstat(fd, &meta) != 0 || S_ISDIR(meta.st_mode)) {
            // When fstat fails, meta is still zero, so S_ISDIR is false and errno is reported. It
            // is read before close can change it.
            myLastErrorCode = S_ISDIR(meta.st_mode) ? EISDIR : errno;
            ::close(fd);
        } else {
            file = FileOnDescriptor(fd, readWrite ? QIODevice::ReadWrite : QIODevice::ReadOnly, myPath);
            myLastErrorCode = file ? 0 : EIO;
        }
    }
    MacFileServices::Record({ name, arguments, myLastErrorCode, true });
    return file;
}

std::shared_ptr<QFile> FolderItem::CreateAsBinaryFile(const FileType& type, unsigned mode)
{
    const QString name = QStringLiteral("CreateAsBinaryFile");
    // The mode is recorded in octal with a leading zero: 420 becomes "0644".
    const QStringList arguments = { myPath, type.Name, QStringLiteral("0%1").arg(mode, 0, 8) };
    std::shared_ptr<QFile> file;
    if (const auto injected = MacFileServices::TakeInjectedResult(name)) {
        myLastErrorCode = *injected;
    } else if (IsNil()) {
        myLastErrorCode = EINVAL;
    } else {
        const int fd = ::open(QFile::encodeName(myPath).constData(),
            O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode & 07777));
        if (fd < 0) {
            myLastErrorCode = errno;
        } else {
            file = FileOnDescriptor(fd, QIODevice::ReadWrite, myPath);
            myLastErrorCode = file ? 0 : EIO;
            // O_EXCL guarantees that this call made the file, so removing it cannot destroy an
            // earlier one, and the name is free for another try.
            if (!file)
                ::unlink(QFile::encodeName(myPath).constData());
        }
    }
    MacFileServices::Record({ name, arguments, myLastErrorCode, true });
    // The codes are recorded after the creation itself, and only when it succeeded.
    if (file) {
        SetMacType(type.MacType);
        SetMacCreator(type.MacCreator);
    }
    return file;
}

void FolderItem::SetMacType(const QString& code)
{
    MacFileServices::Record({ QStringLiteral("MacType"), { myPath, code }, 0, true });
}

void FolderItem::SetMacCreator(const QString& code)
{
    MacFileServices::Record({ QStringLiteral("MacCreator"), { myPath, code }, 0, true });
}
