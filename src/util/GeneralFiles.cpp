#include "platform/PlantedFaultSwitch.h"
#include "util/General.h"
#include "util/TemporaryFolder.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>

namespace General {

namespace {
bool isFree(const QString& path)
{
    // A dangling link does not "exist" but its name is taken all the same.
    const QFileInfo info(path);
    return !info.exists() && !info.isSymLink();
}
} // namespace

QString GetTempFile(const QString& name)
{
    const QString folder = TemporaryFolder::Path();
    const QString safe = TemporaryFolder::SafeName(name);
    // A random prefix below 999 as the program always used; a taken name is never deleted to
    // make room, another prefix is drawn instead and, when all seem taken, a counter is used.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate
            = folder + QLatin1Char('/') + QString::number(QRandomGenerator::global()->bounded(999)) + safe;
        if (isFree(candidate))
            return candidate;
    }
    for (int n = 0; n < 100000; ++n) {
        const QString candidate = folder + QLatin1Char('/') + QString::number(n) + safe;
        if (isFree(candidate))
            return candidate;
    }
    return QString();
}

std::unique_ptr<QFile> CreateTempFile(const QString& name)
{
    // Another name is tried when something appeared under the chosen one in the meantime.
    for (int attempt = 0; attempt < 10; ++attempt) {
        const QString path = GetTempFile(name);
        if (path.isEmpty())
            return nullptr;
        auto file = std::make_unique<QFile>(path);
        if (file->open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return file;
    }
    return nullptr;
}

QByteArray PictureToString(const QImage& picture, int32_t quality)
{
    if (picture.isNull())
        return QByteArray();
    // The media system's scale 0..1023 onto the JPEG encoder's 0..100 (1023 best, 768 high).
    const int jpegQuality = qBound(0, qRound(quality * 100.0 / 1023.0), 100);
    for (const int q : { jpegQuality, -1 }) { // the encoder's default quality as the fallback
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, QByteArrayLiteral("jpeg"));
        writer.setQuality(q);
        if (writer.write(picture))
            return bytes;
    }
    return QByteArray();
}

QImage StringToPicture(const QByteArray& data, const QString& name)
{
    if (data.isEmpty())
        return QImage();
    QImage picture = QImage::fromData(data);
    if (picture.isNull()) {
        const QByteArray suffix = QFileInfo(name).suffix().toLower().toLatin1();
        if (!suffix.isEmpty())
            picture = QImage::fromData(data, suffix.constData());
    }
    if (PELLIDOR_PLANTED(PictureWidthAndHeightSwapped) && !picture.isNull())
        picture = picture.scaled(picture.height(), picture.width());
    return picture;
}

} // namespace General
