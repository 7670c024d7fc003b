#include "util/TemporaryFolder.h"

#include "platform/RuntimeException.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

namespace TemporaryFolder {

namespace {
constexpr qsizetype kMaxNameBytes = 200; // leaves room for a prefix within the usual 255
constexpr qsizetype kMaxExtensionChars = 16;

std::unique_ptr<QTemporaryDir>& folder()
{
    static std::unique_ptr<QTemporaryDir> theFolder;
    return theFolder;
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
}

} // namespace TemporaryFolder
