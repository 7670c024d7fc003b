#include "ui/AppIconCanvas.h"

#include "ui/BundleResources.h"

#include <QPainter>

namespace {

const QRect kIconTarget(0, 0, AppIconCanvas::kIconSize, AppIconCanvas::kIconSize);
const QRect kIconSource(0, 0, AppIconCanvas::kSourceSize, AppIconCanvas::kSourceSize);

} // namespace

AppIconCanvas::AppIconCanvas(QWidget* parent)
    : Canvas(parent)
{ }

QImage AppIconCanvas::ComposeIcon(const BundlePicture& icon, const BundlePicture& mask)
{
    QImage picture(kIconSize, kIconSize, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    if (icon) {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(kIconTarget, *icon, kIconSource);
    }
    if (icon && mask) {
        // The mask's convention: black is opaque, white transparent.
        QImage alpha(kIconSize, kIconSize, QImage::Format_Grayscale8);
        alpha.fill(Qt::white);
        {
            QPainter painter(&alpha);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(kIconTarget, *mask, kIconSource);
        }
        alpha.invertPixels();
        picture.setAlphaChannel(alpha);
    }
    return picture;
}

void AppIconCanvas::Event_Open()
{
    SetBackdrop(ComposeIcon(BundleResources::MacIconPicture(), BundleResources::MacMask()));
    emit Open();
}
