/*
 * Takes one picture of the window and judges its texts by their pixels, so the painted result is
 * measured and not a palette or style. FaintTexts carries each glyph rectangle from the control's
 * coordinates to the window's and on to the picture's pixels, coloursIn picks two colours out of
 * that place, and the ratio helpers turn them into a contrast. A text whose glyphs are not wholly
 * in view is passed over before any pixel is read.
 */
#include "textfit/TextContrast.h"

#include "textfit/ShownTexts.h"

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <cmath>

namespace TextFit {

namespace {

// Undoes the sRGB curve of one channel from 0 to 255, giving linear light from 0 to 1: 119 becomes
// about 0.184.
double channel(int value)
{
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(QRgb rgb)
{
    return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
}

double ratio(QRgb one, QRgb other)
{
    // The lighter colour goes on top, so the order of the arguments does not matter. Grey 119 on
    // white gives 1.05 / 0.234, about 4.48, which just misses the limit.
    const double a = luminance(one);
    const double b = luminance(other);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

struct TextColours
{
    QRgb foreground = 0;
    QRgb background = 0;
    double contrast = 1;
};

// The colours of the text that stands in the rectangle of the window's picture.
TextColours coloursIn(const QImage& picture, const QRect& place)
{
    // The place must lie within the picture, and the picture must hold 32-bit pixels, as the scan
    // lines are read unchecked; FaintTexts sees to both.
    QHash<QRgb, int> counts;
    for (int y = place.top(); y <= place.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = place.left(); x <= place.right(); ++x)
            ++counts[line[x] | 0xFF000000u];
    }
    TextColours colours;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            colours.background = it.key();
        }
    }
    // A place of a single colour keeps the contrast of 1, so its text is reported.
    colours.foreground = colours.background;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double contrast = ratio(it.key(), colours.background);
        if (contrast > colours.contrast) {
            colours.contrast = contrast;
            colours.foreground = it.key();
        }
    }
    return colours;
}

} // namespace

double ContrastRatio(const QColor& one, const QColor& other)
{
    // rgb() drops the alpha, so a translucent colour is measured as an opaque one.
    return ratio(one.rgb(), other.rgb());
}

QString FaintText::Describe() const
{
    return QStringLiteral("%1 (%2 at %3, %4): \"%5\" in %6 on %7 has a contrast of %8:1, needs %9:1")
        .arg(control, className)
        .arg(place.x())
        .arg(place.y())
        .arg(text, foreground.name(), background.name())
        .arg(contrast, 0, 'f', 2)
        .arg(kLeastContrast, 0, 'f', 1);
}

QList<FaintText> FaintTexts(QWidget* window)
{
    QList<FaintText> found;
    const QList<const QWidget*> controls = ShownControls(window);
    if (controls.isEmpty())
        return found;
    const QImage picture = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const double scale = picture.devicePixelRatio();
    const QRect whole = picture.rect();
    for (const QWidget* control : controls) {
        if (!control->isEnabled())
            continue;
        const QRect visible = VisiblePart(control, window);
        for (const ShownText& shown : ShownTexts(control)) {
            // A text scrolled partly out of view (a list's row at its edge, a panel at the page's)
            // may show too little of its glyphs to tell; what a window cuts is the fit check's.
            const QRect glyphs = shown.glyphs & shown.area;
            if (shown.text.trimmed().isEmpty() || !visible.contains(glyphs)
                || (!shown.view.isEmpty() && !shown.view.contains(glyphs)))
                continue;
            const QRect inWindow = glyphs.translated(control->mapTo(window, QPoint(0, 0)));
            if (inWindow.isEmpty())
                continue;
            // Rounded outwards to whole pixels, with inclusive corners: columns 10 to 14 at a
            // scale of 1.5 become 15 to 22, from floor(15) and ceil(22.5) - 1.
            const QRect place = QRect(QPoint(static_cast<int>(std::floor(inWindow.left() * scale)),
                                          static_cast<int>(std::floor(inWindow.top() * scale))),
                                    QPoint(static_cast<int>(std::ceil((inWindow.right() + 1) * scale)) - 1,
                                        static_cast<int>(std::ceil((inWindow.bottom() + 1) * scale)) - 1))
                & whole;
            if (place.isEmpty())
                continue;
            const TextColours colours = coloursIn(picture, place);
            if (colours.contrast >= kLeastContrast)
                continue;
            // The place reported is the whole control's, not the glyphs'.
            found.append(FaintText { PathOf(control, window),
                QString::fromLatin1(control->metaObject()->className()),
                QRect(control->mapTo(window, QPoint(0, 0)), control->size()), shown.text,
                QColor::fromRgb(colours.foreground), QColor::fromRgb(colours.background), colours.contrast });
        }
    }
    return found;
}

} // namespace TextFit
