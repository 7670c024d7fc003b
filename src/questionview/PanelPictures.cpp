/*
 * Makes the blank white images that question panels draw into, and measures them afterwards.
 * NewPicture first runs CheckPicture, which refuses bad sizes and asks the test hook, then
 * allocates at device resolution and fills with white. LogicalSize undoes the ratio scaling, and
 * Depth reports the format chosen. The hook is shared by the whole process and stays set until
 * SetFailureForTesting replaces it.
 */
#include "questionview/PanelPictures.h"

#include "platform/RuntimeException.h"

#include <algorithm>
#include <cmath>

namespace PanelPictures {

namespace {
std::function<bool(int32_t, int32_t, int32_t)>& injectedFailure()
{
    static std::function<bool(int32_t, int32_t, int32_t)> fail;
    return fail;
}

QImage::Format formatOf(int32_t depth)
{
    switch (depth) {
    case 16:
        return QImage::Format_RGB16;
    case 1:
        // The bit order that the painter draws into.
        return QImage::Format_MonoLSB;
    default:
        return QImage::Format_ARGB32_Premultiplied;
    }
}
} // namespace

void CheckPicture(int32_t width, int32_t height, int32_t depth)
{
    if (width < 1 || height < 1) {
        throw OutOfBoundsException(
            QStringLiteral("A picture of %1 by %2 pixels cannot be made.").arg(width).arg(height));
    }
    const int32_t bits = depth == 16 || depth == 1 ? depth : 32;
    // The hook is tested before it is called, since calling an empty std::function throws.
    if (injectedFailure() && injectedFailure()(width, height, bits))
        throw OutOfMemoryException(QStringLiteral("Not enough memory for a picture."));
}

QImage NewPicture(int32_t width, int32_t height, int32_t depth, double ratio)
{
    CheckPicture(width, height, depth);
    const int32_t bits = depth == 16 || depth == 1 ? depth : 32;
    ratio = std::isfinite(ratio) ? std::clamp(ratio, 1.0, 8.0) : 1.0;
    // Rounding up keeps a partly covered edge pixel: 101 logical pixels at ratio 1.25 need 126.25,
    // so 127 are made.
    QImage picture(static_cast<int>(std::ceil(width * ratio)), static_cast<int>(std::ceil(height * ratio)),
        formatOf(bits));
    if (picture.isNull())
        throw OutOfMemoryException(QStringLiteral("Not enough memory for a picture."));
    picture.setDevicePixelRatio(ratio);
    // One-bit pixels are indexes into a colour table, so index 0 must be white for fill(0) to give
    // a white picture.
    if (bits == 1) {
        picture.setColorCount(2);
        picture.setColor(0, qRgb(255, 255, 255));
        picture.setColor(1, qRgb(0, 0, 0));
        picture.fill(0);
    } else {
        picture.fill(Qt::white);
    }
    return picture;
}

QSize LogicalSize(const QImage& picture)
{
    // A picture of ceil(size x ratio) device pixels is less than one logical pixel larger than
    // the size it was made for.
    const QSizeF size = picture.deviceIndependentSize();
    // Flooring recovers the size asked for: 127 / 1.25 is 101.6, giving 101. The small addend
    // stops a quotient that lands just under a whole number from losing a pixel.
    return QSize(static_cast<int>(std::floor(size.width() + 1e-6)),
        static_cast<int>(std::floor(size.height() + 1e-6)));
}

int32_t Depth(const QImage& picture)
{
    if (picture.isNull())
        return 0;
    return picture.depth() >= 32 ? 32 : picture.depth();
}

void SetFailureForTesting(std::function<bool(int32_t, int32_t, int32_t)> fail)
{
    injectedFailure() = std::move(fail);
}

} // namespace PanelPictures
