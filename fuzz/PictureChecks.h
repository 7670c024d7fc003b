#pragma once

// A quiz's picture attachment from a fuzz target's input, decoded as the program decodes it
// (resource::myPicture, with the platform's decoders and their allocation limit, which is the
// program's own) and shown in its panel as the test page shows it (ResourceContainer), for the
// picture target and the test that plants faults in the panel. The first byte picks the
// attachment's file name, whose extension hints at the format; the rest are the picture's bytes.
// Nothing may crash, and:
// - the picture is what Qt's own image reader, asked apart from the program's code, makes of the
//   same bytes: the format told by the bytes, else the one the name's extension hints at; the
//   same size, and the same pixels;
// - the picture is the same however often it is asked for, and the same when decoded anew;
// - a decoded picture fits the decoders' allocation limit;
// - the panel shows a picture wider than its canvas narrowed to the canvas, its height in the
//   same proportion (dropping the fraction), with the full picture kept for the zoom window; a
//   picture no wider is shown as it is, and one whose narrowed height would be below a pixel too.
#include "questions/resource.h"
#include "questionview/ResourceContainer.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <QWidget>
#include <cstddef>
#include <cstdint>

namespace PictureChecks {

struct Outcome
{
    bool compared = false;
    QString fault;
};

// The picture the platform's image reader makes of the bytes, apart from the program's decoding:
// by the format the bytes tell, or, when that gives none, by the format of the name's extension.
// The size is the one the reader found to read, or, before it read, in the picture's header.
struct ReadAlone
{
    QImage picture;
    QSize size;
};

inline ReadAlone ReadByTheImageReader(const QByteArray& bytes, const QString& name)
{
    QByteArray copy = bytes;
    const auto read = [&copy](const QByteArray& format) {
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, format);
        // The format named is a hint only where the bytes tell none.
        reader.setDecideFormatFromContent(format.isEmpty());
        ReadAlone alone;
        alone.size = reader.size();
        alone.picture = reader.read();
        if (!alone.picture.isNull())
            alone.size = alone.picture.size();
        return alone;
    };
    ReadAlone alone = read(QByteArray());
    const QString suffix = name.contains(u'.') ? name.section(u'.', -1).toLower() : QString();
    if (alone.picture.isNull() && !suffix.isEmpty())
        alone = read(suffix.toLatin1());
    return alone;
}

inline Outcome Check(const uint8_t* data, size_t size)
{
    static constexpr const char* kNames[] = { "picture", "picture.png", "picture.jpg", "picture.JPEG",
        "picture.gif", "picture.bmp", "picture.ico", "picture.cur", "picture.pbm", "picture.pgm",
        "picture.ppm", "picture.xbm", "picture.xpm", "picture.svg", "picture.tga", ".png" };
    if (size < 1)
        return {};
    const QString name = QString::fromLatin1(kNames[data[0] % std::size(kNames)]);
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));

    resource attachment;
    attachment.type = resource::kPicture;
    attachment.originalName = name;
    attachment.mySoundMovieDAT = bytes;
    const QImage picture = attachment.myPicture();
    const auto fault = [&](const QString& what) {
        return Outcome { true,
            what
                + QStringLiteral(" (%1, %2 bytes, %3 x %4)")
                      .arg(name)
                      .arg(bytes.size())
                      .arg(picture.width())
                      .arg(picture.height()) };
    };
    const ReadAlone alone = ReadByTheImageReader(bytes, name);
    if (picture.isNull() != alone.picture.isNull())
        return fault(picture.isNull()
                ? QStringLiteral("bytes the image reader reads made no picture")
                : QStringLiteral("bytes the image reader does not read made a picture"));
    if (!picture.isNull() && picture.size() != alone.size)
        return fault(QStringLiteral("the image reader reads a picture of %1 x %2")
                         .arg(alone.size.width())
                         .arg(alone.size.height()));
    if (!picture.isNull()
        && picture.convertToFormat(QImage::Format_ARGB32)
            != alone.picture.convertToFormat(QImage::Format_ARGB32))
        return fault(QStringLiteral("the picture's pixels are not those the image reader reads"));
    if (attachment.myPicture() != picture)
        return fault(QStringLiteral("the picture changed when it was asked for again"));
    resource again;
    again.type = resource::kPicture;
    again.originalName = name;
    again.mySoundMovieDAT = bytes;
    if (again.myPicture() != picture)
        return fault(QStringLiteral("the same bytes decoded to another picture"));
    if (!picture.isNull()
        && picture.sizeInBytes() > static_cast<qsizetype>(QImageReader::allocationLimit()) * 1024 * 1024)
        return fault(QStringLiteral("the picture is larger than the decoders may allocate"));
    if (picture.isNull())
        return { true, QString() };

    ResourceContainer panel;
    const QWidget* canvas = panel.findChild<QWidget*>(QStringLiteral("Canvas1"));
    if (!canvas)
        return fault(QStringLiteral("the panel has no canvas"));
    const int32_t room = canvas->width();
    panel.Initialize(attachment, false);
    int32_t shownHeight = picture.height();
    bool narrowed = false;
    if (picture.width() > room) {
        const auto height
            = static_cast<int32_t>(picture.height() * (static_cast<double>(room) / picture.width()));
        if (height >= 1) {
            shownHeight = height;
            narrowed = true;
        }
    }
    if (canvas->height() != shownHeight)
        return fault(QStringLiteral("the panel shows the picture %1 pixels high in a canvas %2 wide, not %3")
                         .arg(canvas->height())
                         .arg(room)
                         .arg(shownHeight));
    if (narrowed != !panel.ActualPicture().isNull() || (narrowed && panel.ActualPicture() != picture))
        return fault(narrowed ? QStringLiteral("a narrowed picture keeps no full picture for the zoom window")
                              : QStringLiteral("a picture shown whole keeps a copy for the zoom window"));
    return { true, QString() };
}

} // namespace PictureChecks
