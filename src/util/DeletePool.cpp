#include "util/DeletePool.h"

#include "util/TemporaryFolder.h"

#include <QFile>
#include <QFileInfo>

namespace DeletePool {

namespace {
QStringList& pool()
{
    static QStringList entries;
    return entries;
}
} // namespace

void Append(const QString& path)
{
    pool().append(path);
}

QStringList Entries()
{
    return pool();
}

void DeleteAll()
{
    for (const QString& path : std::as_const(pool())) {
        if (path.isEmpty() || !TemporaryFolder::Contains(path))
            continue;
        const QFileInfo info(path);
        // A link is removed itself, never what it points to; folders are left alone.
        if (info.isDir() && !info.isSymLink())
            continue;
        QFile::remove(path);
    }
}

} // namespace DeletePool
