#include "styledtext/FontTextMeasurer.h"

#include "styledtext/FormattedTextRun.h"

#include <algorithm>

namespace {

// At 72 dots per inch a point is a pixel.
constexpr int kReferenceDotsPerInch = 72;
constexpr int kReferenceDotsPerMeter = 2835; // 72 dots per inch, as QImage stores resolutions

// A quiz can name any number of fonts and sizes, and a text any number of words; past these many
// a cache starts again rather than growing without end.
constexpr qsizetype kMostCachedStyles = 256;
constexpr qsizetype kMostCachedWords = 4096;
// Only pieces this short are remembered: words, not the beginnings of overlong ones.
constexpr qsizetype kLongestCachedWord = 32;

} // namespace

FontTextMeasurer::FontTextMeasurer()
    : myReference(1, 1, QImage::Format_ARGB32_Premultiplied)
{
    myReference.fill(Qt::transparent);
    myReference.setDotsPerMeterX(kReferenceDotsPerMeter);
    myReference.setDotsPerMeterY(kReferenceDotsPerMeter);
}

QFont FontTextMeasurer::FontFor(const TextStyle& style, int dotsPerInch)
{
    QFont font;
    if (!style.Font.isEmpty())
        font.setFamilies({ style.Font });
    float size = style.Size;
    if (!(size > 0))
        size = static_cast<float>(FormattedTextRun::DefaultTextSize());
    size = std::min(size, kLargestSize);
    const int dpi = dotsPerInch > 0 ? dotsPerInch : kReferenceDotsPerInch;
    font.setPointSizeF(static_cast<double>(size) * kReferenceDotsPerInch / dpi);
    font.setBold(style.Bold);
    font.setItalic(style.Italic);
    font.setUnderline(style.Underline);
    return font;
}

FontTextMeasurer::StyleMetrics& FontTextMeasurer::Metrics(const TextStyle& style)
{
    auto found = myMetrics.find(style);
    if (found != myMetrics.end())
        return *found;
    if (myMetrics.size() >= kMostCachedStyles)
        myMetrics.clear();
    return *myMetrics.insert(
        style, StyleMetrics { QFontMetricsF(FontFor(style, myReference.logicalDpiY()), &myReference), {} });
}

double FontTextMeasurer::TextHeight(const TextStyle& style)
{
    return Metrics(style).metrics.lineSpacing();
}

double FontTextMeasurer::TextAscent(const TextStyle& style)
{
    return Metrics(style).metrics.ascent();
}

double FontTextMeasurer::TextWidth(const TextStyle& style, QStringView piece)
{
    StyleMetrics& entry = Metrics(style);
    const QString text = piece.toString();
    if (text.size() > kLongestCachedWord)
        return entry.metrics.horizontalAdvance(text);
    const auto found = entry.wordWidths.constFind(text);
    if (found != entry.wordWidths.constEnd())
        return *found;
    if (entry.wordWidths.size() >= kMostCachedWords)
        entry.wordWidths.clear();
    const double width = entry.metrics.horizontalAdvance(text);
    entry.wordWidths.insert(text, width);
    return width;
}
