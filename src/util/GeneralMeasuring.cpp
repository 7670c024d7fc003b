/*
 * Works out how wide or high buttons and labels must be for their texts, as whole numbers. The
 * font forms measure a text with metrics tied to a one-pixel picture, then add fixed margins. A
 * button's texts lose their mnemonic marks before they are measured, while a label's text is
 * measured as it stands.
 */
#include "util/General.h"
#include "util/Val.h"

#include <QFontMetricsF>
#include <QImage>
#include <algorithm>

namespace General {

namespace {
// The text as a button shows it: "&" marks the mnemonic letter and "&&" is one ampersand.
QString withoutMnemonics(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'&') {
            // The pair is consumed whole: "R&&D" gives "R&D", "&Quit" gives "Quit", and a lone "&"
            // at the end vanishes.
            if (i + 1 < text.size() && text.at(i + 1) == u'&') {
                shown.append(u'&');
                ++i;
            }
            continue;
        }
        shown.append(text.at(i));
    }
    return shown;
}

// Measures on a scratch picture, so it works before any window is shown.
QFontMetricsF metricsFor(const QFont& font)
{
    static QImage scratch(1, 1, QImage::Format_ARGB32);
    return QFontMetricsF(font, &scratch);
}
} // namespace

int32_t IdealButtonWidth(double captionWidth, double textWidth, bool hasText)
{
    const double caption = captionWidth + 24;
    const double text = hasText ? static_cast<double>(ToInt32(textWidth + 24)) : 0.0;
    // Short captions meet the floor of 68: a caption of 30 without text gives max(54, 0, 68) = 68.
    return ToInt32(std::max({ caption, text, 68.0 }));
}

int32_t IdealButtonWidth(const QFont& font, const QString& caption, const QString& text)
{
    const QFontMetricsF metrics = metricsFor(font);
    return IdealButtonWidth(metrics.horizontalAdvance(withoutMnemonics(caption)),
        metrics.horizontalAdvance(withoutMnemonics(text)), !text.isEmpty());
}

int32_t IdealLabelWidth(const QFont& font, const QString& text)
{
    return ToInt32(metricsFor(font).horizontalAdvance(text) + 6);
}

int32_t IdealLabelHeight(const QFont& font, const QString& text, int32_t labelWidth)
{
    const QFontMetricsF metrics = metricsFor(font);
    double wrapped = 0;
    if (!text.isEmpty()) {
        // At least 1, so a label of width 4 or less still gives a rectangle to wrap in.
        const double width = std::max(1.0, static_cast<double>(labelWidth) - 4);
        wrapped = metrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, text).height();
    }
    // An empty text still gets the height of one line.
    return ToInt32(std::max(wrapped, metrics.lineSpacing()) + 6);
}

} // namespace General
