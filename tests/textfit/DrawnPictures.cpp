/*
 * Compares the device pixel ratio of each shown canvas backdrop and label pixmap with that of the
 * window's screen, and reports those that differ. ShownControls supplies the controls to look at,
 * and each mismatch becomes a BlurredPicture that can describe itself in one line.
 */
#include "textfit/DrawnPictures.h"

#include "textfit/ShownTexts.h"
#include "ui/Canvas.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace TextFit {

namespace {

bool sameRatio(double one, double other)
{
    // The tolerance absorbs rounding in fractional ratios, yet keeps real scales apart: 1.25 and
    // 1.5 differ by 0.25.
    return std::abs(one - other) < 0.01;
}

} // namespace

QString BlurredPicture::Describe() const
{
    return QStringLiteral(
        "%1 (%2 at %3, %4): a picture of %5 x %6 px at device pixel ratio %7 on a screen of %8")
        .arg(control, className)
        .arg(place.x())
        .arg(place.y())
        .arg(size.width())
        .arg(size.height())
        .arg(pictureRatio)
        .arg(screenRatio);
}

QList<BlurredPicture> BlurredPictures(QWidget* window)
{
    QList<BlurredPicture> found;
    const QList<const QWidget*> controls = ShownControls(window);
    // ShownControls returns an empty list for a null or hidden window, so this must precede the
    // first use of the window below.
    if (controls.isEmpty())
        return found;
    const double screenRatio
        = window->screen() != nullptr ? window->screen()->devicePixelRatio() : window->devicePixelRatioF();
    for (const QWidget* control : controls) {
        QSize size;
        double ratio = screenRatio;
        if (const auto* canvas = qobject_cast<const Canvas*>(control)) {
            const QImage& backdrop = canvas->Backdrop();
            if (backdrop.isNull())
                continue;
            // The size is in device pixels: 200 x 100 at ratio 2 covers 100 x 50 logical pixels.
            size = backdrop.size();
            ratio = backdrop.devicePixelRatio();
        } else if (const auto* label = qobject_cast<const QLabel*>(control)) {
            const QPixmap picture = label->pixmap();
            if (picture.isNull())
                continue;
            size = picture.size();
            ratio = picture.devicePixelRatio();
        } else {
            continue;
        }
        if (sameRatio(ratio, screenRatio))
            continue;
        found.append(
            BlurredPicture { PathOf(control, window), QString::fromLatin1(control->metaObject()->className()),
                QRect(control->mapTo(window, QPoint(0, 0)), control->size()), size, ratio, screenRatio });
    }
    return found;
}

} // namespace TextFit
