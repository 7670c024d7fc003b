#include "styledtext/FontTextMeasurer.h"

#include "styledtext/FormattedTextRun.h"

#include <QPaintDevice>
#include <algorithm>

namespace {

// At 72 dots per inch a point is a pixel.
constexpr int kReferenceDotsPerInch = 72;
constexpr int kReferenceDotsPerMeter = 2835; // 72 dots per inch, as QImage stores resolutions

// A quiz can name any number of fonts and sizes, and a text any number of words: past the
// measurer's counts a cache starts again rather than growing without end.
// Only pieces this short are remembered: words, not the beginnings of overlong ones.
constexpr qsizetype kLongestCachedWord = 32;

} // namespace

FontTextMeasurer::FontTextMeasurer(qsizetype mostStyles, qsizetype mostWordsPerStyle, qsizetype mostWords)
    : myReference(1, 1, QImage::Format_ARGB32_Premultiplied)
    , myMostStyles(mostStyles)
    , myMostWordsPerStyle(mostWordsPerStyle)
    , myMostWords(mostWords)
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

FontTextMeasurer::StyleMetrics& FontTextMeasurer::Metrics(const TextStyle& given)
{
    // An underline changes neither a text's widths nor its line's height: underlined text is
    // measured as the same text without.
    if (myLast != nullptr && given.Size == myLastStyle.Size && given.Bold == myLastStyle.Bold
        && given.Italic == myLastStyle.Italic && given.Font == myLastStyle.Font)
        return *myLast;
    TextStyle style = given;
    style.Underline = false;
    auto found = myMetrics.find(style);
    if (found == myMetrics.end()) {
        if (myMetrics.size() >= myMostStyles) {
            myMetrics.clear();
            myWordCount = 0;
        }
        found = myMetrics.insert(style, StyleMetrics { StyleFonts(style, &myReference), {} });
    }
    // Kept only until the next insertion, which may move the entries.
    myLastStyle = style;
    myLast = &*found;
    return *found;
}

bool FontTextMeasurer::ForgetSome(qsizetype words, qsizetype styles)
{
    myLast = nullptr;
    for (StyleMetrics& each : myMetrics) {
        const qsizetype gone = ForgetWords(each.wordWidths, words);
        myWordCount -= gone;
        words -= gone;
        if (words == 0)
            return false;
    }
    for (; styles > 0 && !myMetrics.isEmpty(); --styles)
        myMetrics.erase(myMetrics.begin());
    return myMetrics.isEmpty();
}

double FontTextMeasurer::TextHeight(const TextStyle& style)
{
    return Metrics(style).fonts.Metrics(0).lineSpacing();
}

double FontTextMeasurer::TextAscent(const TextStyle& style)
{
    return Metrics(style).fonts.Metrics(0).ascent();
}

double FontTextMeasurer::TextWidth(const TextStyle& style, QStringView piece)
{
    StyleMetrics& entry = Metrics(style);
    if (piece.size() > kLongestCachedWord)
        return Measure(entry, piece);
    const auto found = entry.wordWidths.find(piece);
    if (found != entry.wordWidths.end())
        return found->second;
    if (static_cast<qsizetype>(entry.wordWidths.size()) >= myMostWordsPerStyle) {
        myWordCount -= static_cast<qsizetype>(entry.wordWidths.size());
        entry.wordWidths.clear();
    }
    if (myWordCount >= myMostWords) {
        for (StyleMetrics& each : myMetrics)
            each.wordWidths.clear();
        myWordCount = 0;
    }
    const double width = Measure(entry, piece);
    entry.wordWidths.emplace(piece.toString(), width);
    ++myWordCount;
    return width;
}

double FontTextMeasurer::Measure(StyleMetrics& entry, QStringView piece)
{
    return entry.fonts.Width(piece);
}
