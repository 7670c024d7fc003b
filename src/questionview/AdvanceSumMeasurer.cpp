#include "questionview/AdvanceSumMeasurer.h"

#include "styledtext/FontTextMeasurer.h"
#include "styledtext/FormattedTextRun.h"

#include <QString>
#include <algorithm>

namespace {

// As FontTextMeasurer measures: at 72 dots per inch, where a point is a pixel.
constexpr int kReferenceDotsPerMeter = 2835;

// The advance of one character (one unit, or a pair of surrogates) in metrics.
double advanceIn(const QFontMetricsF& metrics, QStringView character)
{
    return character.size() == 1 ? metrics.horizontalAdvance(character.front())
                                 : metrics.horizontalAdvance(character.toString());
}

// The sum of the characters' advances, each measured once by advanceOf(code, character), each
// Latin-1 character's advance kept in advances (negative: not measured yet), the others' in
// others.
template <typename AdvanceOf>
double advanceSum(AdvanceOf&& advanceOf, std::array<float, 256>& advances, QHash<char32_t, float>& others,
    QStringView piece)
{
    double sum = 0;
    const qsizetype size = piece.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = piece[i].unicode();
        if (unit < 256) {
            float& advance = advances[unit];
            if (advance < 0)
                advance = static_cast<float>(advanceOf(unit, piece.sliced(i, 1)));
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
            const float advance = static_cast<float>(advanceOf(code, piece.sliced(i, length)));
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
        if (myStyles.size() >= kMostStyles) {
            myStyles.clear();
            myReferenceFonts.clear();
        }
        TextStyle atReference = style;
        atReference.Size = kReferenceSize;
        std::shared_ptr<StyleFonts>& reference = myReferenceFonts[atReference];
        if (!reference)
            reference = std::make_shared<StyleFonts>(atReference, &myReference);
        // As FontTextMeasurer::FontFor sizes the font, and Qt rounds it to whole pixels.
        float size = style.Size;
        if (!(size > 0))
            size = static_cast<float>(FormattedTextRun::DefaultTextSize());
        size = std::min(size, FontTextMeasurer::kLargestSize);
        const double scale = std::max(1, qRound(size)) / static_cast<double>(kReferenceSize);
        // The style's own font: the same one its fonts at its size start with.
        const QFontMetricsF own = StyleFonts(style, &myReference).Metrics(0);
        StyleAdvances entry { own, reference.get(), scale, own.lineSpacing(), own.ascent(), {}, {} };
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
    StyleFonts& reference = *entry.reference;
    return advanceSum(
        [&](char32_t code, QStringView character) {
            const int font = code < 256 ? 0 : reference.FontOf(code);
            if (font == 0)
                return advanceIn(entry.own, character);
            return advanceIn(reference.Metrics(font), character) * entry.scale;
        },
        entry.advances, entry.others, piece);
}

double AdvanceSumMeasurer::AdvanceSum(const QFontMetricsF& metrics, std::array<float, 256>& advances,
    QHash<char32_t, float>& others, QStringView piece)
{
    return advanceSum([&](char32_t, QStringView character) { return advanceIn(metrics, character); },
        advances, others, piece);
}
