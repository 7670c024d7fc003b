#include "ui/ReadableColors.h"

#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace ReadableColors {

namespace {

// A light green that reads on dark backgrounds (7 to 1 on charcoal, 11 to 1 on black).
const QColor kLightGreen(0x6C, 0xD0, 0x6C);

double channel(double value)
{
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& colour)
{
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF())
        + 0.0722 * channel(colour.blueF());
}

QColor mix(const QColor& from, const QColor& to, double share)
{
    return QColor::fromRgbF(static_cast<float>(from.redF() + (to.redF() - from.redF()) * share),
        static_cast<float>(from.greenF() + (to.greenF() - from.greenF()) * share),
        static_cast<float>(from.blueF() + (to.blueF() - from.blueF()) * share));
}

} // namespace

double Contrast(const QColor& one, const QColor& other)
{
    const double a = luminance(one);
    const double b = luminance(other);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor PressedLink(const QWidget* link, const QColor& darkGreen)
{
    const QColor background = link->palette().color(link->backgroundRole());
    return background.lightnessF() >= 0.5 ? darkGreen : kLightGreen;
}

void ShowLink(QWidget* link, bool pressed, const QColor& darkGreen)
{
    if (!pressed) {
        link->setForegroundRole(QPalette::Link);
        return;
    }
    QPalette colors = link->palette();
    colors.setColor(QPalette::LinkVisited, PressedLink(link, darkGreen));
    link->setPalette(colors);
    link->setForegroundRole(QPalette::LinkVisited);
}

QColor Hint(const QWidget* field)
{
    const QColor text = field->palette().color(QPalette::Active, QPalette::Text);
    const QColor base = field->palette().color(QPalette::Active, QPalette::Base);
    // From half way towards the background, back towards the text until it reads: a little
    // more than the least contrast, so rounding never takes it below.
    for (int step = 50; step > 0; step -= 5) {
        const QColor hint = mix(text, base, step / 100.0);
        if (Contrast(hint, base) >= kLeastContrast + 0.2)
            return hint;
    }
    return text;
}

} // namespace ReadableColors
