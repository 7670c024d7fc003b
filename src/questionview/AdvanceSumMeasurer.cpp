#include "questionview/AdvanceSumMeasurer.h"

#include "styledtext/FontTextMeasurer.h"
#include "styledtext/UnfoundCharacters.h"

#include <QString>

namespace {

// As FontTextMeasurer measures: at 72 dots per inch, where a point is a pixel.
constexpr int kReferenceDotsPerMeter = 2835;

} // namespace

AdvanceSumMeasurer::AdvanceSumMeasurer()
    : myReference(1, 1, QImage::Format_ARGB32_Premultiplied)
{
    myReference.fill(Qt::transparent);
    myReference.setDotsPerMeterX(kReferenceDotsPerMeter);
    myReference.setDotsPerMeterY(kReferenceDotsPerMeter);
}

AdvanceSumMeasurer::StyleAdvances& AdvanceSumMeasurer::Advances(const TextStyle& given)
{
    // An underline changes no width or height.
    if (myLast != nullptr && given.Size == myLastStyle.Size && given.Bold == myLastStyle.Bold
        && given.Italic == myLastStyle.Italic && given.Font == myLastStyle.Font)
        return *myLast;
    TextStyle style = given;
    style.Underline = false;
    auto found = myStyles.find(style);
    if (found == myStyles.end()) {
        if (myStyles.size() >= kMostStyles)
            myStyles.clear();
        const QFontMetricsF metrics(
            FontTextMeasurer::FontFor(style, myReference.logicalDpiY()), &myReference);
        StyleAdvances entry { metrics, metrics.lineSpacing(), metrics.ascent(), {}, {}, std::nullopt };
        entry.advances.fill(-1);
        found = myStyles.insert(style, std::move(entry));
    }
    // Kept only until the next insertion, which may move the entries.
    myLastStyle = style;
    myLast = &*found;
    return *found;
}

double AdvanceSumMeasurer::TextHeight(const TextStyle& style)
{
    return Advances(style).height;
}

double AdvanceSumMeasurer::TextAscent(const TextStyle& style)
{
    return Advances(style).ascent;
}

double AdvanceSumMeasurer::TextWidth(const TextStyle& style, QStringView piece)
{
    StyleAdvances& entry = Advances(style);
    if (!UnfoundCharacters::AnyIn(piece))
        return AdvanceSum(entry.metrics, entry.advances, entry.others, piece);
    const TextStyle measured = myLastStyle;
    double sum = 0;
    UnfoundCharacters::ForEachStretch(piece, [&](QStringView stretch, bool unfound) {
        if (!unfound) {
            sum += AdvanceSum(entry.metrics, entry.advances, entry.others, stretch);
            return;
        }
        if (!entry.unmerged)
            entry.unmerged = FontTextMeasurer::UnmergedMetrics(measured, &myReference);
        sum += AdvanceSum(*entry.unmerged, entry.advances, entry.others, stretch);
    });
    return sum;
}

double AdvanceSumMeasurer::AdvanceSum(const QFontMetricsF& metrics, std::array<float, 256>& advances,
    QHash<char32_t, float>& others, QStringView piece)
{
    double sum = 0;
    const qsizetype size = piece.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = piece[i].unicode();
        if (unit < 256) {
            float& advance = advances[unit];
            if (advance < 0)
                advance = static_cast<float>(metrics.horizontalAdvance(QChar(unit)));
            sum += advance;
            continue;
        }
        // A character beyond Latin-1, a pair of surrogates as one.
        char32_t code = unit;
        qsizetype length = 1;
        if (QChar::isHighSurrogate(unit) && i + 1 < size && piece[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(unit, piece[i + 1].unicode());
            length = 2;
        }
        auto found = others.constFind(code);
        if (found == others.constEnd()) {
            const float advance
                = static_cast<float>(length == 1 ? metrics.horizontalAdvance(QChar(unit))
                                                 : metrics.horizontalAdvance(piece.sliced(i, 2).toString()));
            found = others.insert(code, advance);
        }
        sum += *found;
        i += length - 1;
    }
    return sum;
}
