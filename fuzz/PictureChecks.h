#pragma once

// A quiz's picture attachment from a fuzz target's input, decoded as the program decodes it
// (resource::myPicture, with the platform's decoders and their allocation limit, which is the
// program's own) and shown in its panel as the test page shows it (ResourceContainer), for the
// picture target and the test that plants faults in the panel. The first byte picks the
// attachment's file name, whose extension hints at the format; the rest are the picture's bytes.
// Nothing may crash, and:
// - the picture is the same however often it is asked for, and the same when decoded anew;
// - a decoded picture fits the decoders' allocation limit;
// - bytes that the decoder of the hinted format reads make a picture;
// - the panel shows a picture wider than its canvas narrowed to the canvas, its height in the
//   same proportion (dropping the fraction), with the full picture kept for the zoom window; a
//   picture no wider is shown as it is, and one whose narrowed height would be below a pixel too.
#include "questions/resource.h"
#include "questionview/ResourceContainer.h"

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
    const QByteArray suffix = name.section(u'.', -1).toLatin1();
    if (picture.isNull() && name.contains(u'.') && !QImage::fromData(bytes, suffix.constData()).isNull())
        return fault(QStringLiteral("bytes of the hinted format made no picture"));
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
