/*
 * Writes, reads, dates and lists files by path for tests, reporting failure through return values
 * such as -1 or 0, or not at all, so callers check the result themselves.
 */
#include "support/FileTestHelpers.h"

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>

namespace FileTestHelpers {

void WriteFile(const QString& path, const QByteArray& contents, unsigned mode)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(contents);
    file.close();
    ::chmod(QFile::encodeName(path).constData(), mode);
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    // The marker text tells a file that can't be opened from an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}

namespace {

bool Stat(const QString& path, struct stat* meta)
{
    // lstat describes a symbolic link itself, not its target, so a dangling link still counts as
    // existing.
    return ::lstat(QFile::encodeName(path).constData(), meta) == 0;
}

} // namespace

int Mode(const QString& path)
{
    struct stat meta = {};
    // The mask drops the file type: 0100644 gives 0644.
    return Stat(path, &meta) ? static_cast<int>(meta.st_mode & 07777) : -1;
}

void SetTimes(const QString& path, time_t accessed, time_t modified)
{
    // Zeroed nanoseconds keep the times whole seconds.
    struct timespec times[2] = {};
    times[0].tv_sec = accessed;
    times[1].tv_sec = modified;
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
}

time_t AccessTime(const QString& path)
{
    struct stat meta = {};
    return Stat(path, &meta) ? meta.st_atim.tv_sec : 0;
}

time_t ModificationTime(const QString& path)
{
    struct stat meta = {};
    return Stat(path, &meta) ? meta.st_mtim.tv_sec : 0;
}

QStringList EntryNames(const QString& folder)
{
    // System adds dangling links, sockets and FIFOs, which would otherwise be left out.
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace FileTestHelpers
