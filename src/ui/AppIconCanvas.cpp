/*
 * Composes the icon when the canvas opens: icon and mask are scaled alike to the screen's pixels,
 * the mask becomes the alpha channel, and the result is set as the backdrop before Open is raised.
 */
#include "ui/AppIconCanvas.h"

#include "ui/BundleResources.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

const QRect kIconSource(0, 0, AppIconCanvas::kSourceSize, AppIconCanvas::kSourceSize);

} // namespace

AppIconCanvas::AppIconCanvas(QWidget* parent)
    : Canvas(parent)
{ }

QImage AppIconCanvas::ComposeIcon(const BundlePicture& icon, const BundlePicture& mask, double ratio)
{
    // NaN and infinity count as 1. A ratio of 1.25 gives 80 pixels a side, 1.1 gives 71 (70.4
    // rounded up), and the ceiling of 8 gives 512.
    ratio = std::isfinite(ratio) ? std::clamp(ratio, 1.0, 8.0) : 1.0;
    const int size = static_cast<int>(std::ceil(kIconSize * ratio));
    const QRect target(0, 0, size, size);
    QImage picture(size, size, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    if (icon) {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, *icon, kIconSource);
    }
    if (icon && mask) {
        // The mask's convention: black is opaque, white transparent.
        QImage alpha(size, size, QImage::Format_Grayscale8);
        // White remains wherever the mask picture is itself transparent; inverted, it becomes
        // alpha 0.
        alpha.fill(Qt::white);
        {
            QPainter painter(&alpha);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(target, *mask, kIconSource);
        }
        alpha.invertPixels();
        picture.setAlphaChannel(alpha);
    }
    // Set last: on a picture that already had this ratio, the painter would scale target a second
    // time.
    picture.setDevicePixelRatio(ratio);
    return picture;
}

void AppIconCanvas::Event_Open()
{
    SetBackdrop(
        ComposeIcon(BundleResources::MacIconPicture(), BundleResources::MacMask(), devicePixelRatioF()));
    emit Open();
}
