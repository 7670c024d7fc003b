#include "questionview/AdvanceSumMeasurer.h"

#include "styledtext/FontTextMeasurer.h"
#include "styledtext/FormattedTextRun.h"

#include <QString>
#include <algorithm>

namespace {

// As FontTextMeasurer measures: at 72 dots per inch, where a point is a pixel.
constexpr int kReferenceDotsPerMeter = 2835;

// The sum of the characters' advances, each measured once in the metrics metricsOf gives for it
// (by its code), each Latin-1 character's advance kept in advances (negative: not measured yet),
// the others' in others.
template <typename MetricsOf>
double advanceSum(MetricsOf&& metricsOf, std::array<float, 256>& advances, QHash<char32_t, float>& others,
    QStringView piece)
{
    double sum = 0;
    const qsizetype size = piece.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = piece[i].unicode();
        if (unit < 256) {
            float& advance = advances[unit];
            if (advance < 0)
                advance = static_cast<float>(metricsOf(unit).horizontalAdvance(QChar(unit)));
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
            const QFontMetricsF& metrics = metricsOf(code);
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

} // namespace

AdvanceSumMeasurer::AdvanceSumMeasurer()
    : myReference(1, 1, QImage::Format_ARGB32_Premultiplied)
{
    myReference.fill(Qt::transparent);
    myReference.setDotsPerMeterX(kReferenceDotsPerMeter);
    myReference.setDotsPerMeterY(kReferenceDotsPerMeter);
}

AdvanceSumMeasurer::StyleAdvances& AdvanceSumMeasurer::Advances(const TextStyle& given, double& scale)
{
    // An underline changes no width or height.
    if (myLast != nullptr && given.Size == myLastStyle.Size && given.Bold == myLastStyle.Bold
        && given.Italic == myLastStyle.Italic && given.Font == myLastStyle.Font) {
        scale = myLastScale;
        return *myLast;
    }
    // As FontTextMeasurer::FontFor sizes the font, and Qt rounds it to whole pixels.
    float size = given.Size;
    if (!(size > 0))
        size = static_cast<float>(FormattedTextRun::DefaultTextSize());
    size = std::min(size, FontTextMeasurer::kLargestSize);
    scale = std::max(1, qRound(size)) / static_cast<double>(kReferenceSize);
    TextStyle style = given;
    style.Underline = false;
    style.Size = kReferenceSize;
    auto found = myStyles.find(style);
    if (found == myStyles.end()) {
        if (myStyles.size() >= kMostStyles)
            myStyles.clear();
        StyleFonts fonts(style, &myReference);
        const double height = fonts.Metrics(0).lineSpacing();
        const double ascent = fonts.Metrics(0).ascent();
        StyleAdvances entry { std::move(fonts), height, ascent, {}, {} };
        entry.advances.fill(-1);
        found = myStyles.insert(style, std::move(entry));
    }
    // Kept only until the next insertion, which may move the entries.
    myLastStyle = given;
    myLast = &*found;
    myLastScale = scale;
    return *found;
}

double AdvanceSumMeasurer::TextHeight(const TextStyle& style)
{
    double scale = 1;
    return Advances(style, scale).height * scale;
}

double AdvanceSumMeasurer::TextAscent(const TextStyle& style)
{
    double scale = 1;
    return Advances(style, scale).ascent * scale;
}

double AdvanceSumMeasurer::TextWidth(const TextStyle& style, QStringView piece)
{
    double scale = 1;
    StyleAdvances& entry = Advances(style, scale);
    StyleFonts& fonts = entry.fonts;
    return scale
        * advanceSum([&](char32_t code) -> const QFontMetricsF& { return fonts.Metrics(fonts.FontOf(code)); },
            entry.advances, entry.others, piece);
}

double AdvanceSumMeasurer::AdvanceSum(const QFontMetricsF& metrics, std::array<float, 256>& advances,
    QHash<char32_t, float>& others, QStringView piece)
{
    return advanceSum([&](char32_t) -> const QFontMetricsF& { return metrics; }, advances, others, piece);
}
