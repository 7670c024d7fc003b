#include "styledtext/StyleFonts.h"

#include "styledtext/FontCoverage.h"
#include "styledtext/FontTextMeasurer.h"
#include "styledtext/UnfoundCharacters.h"
#include "util/Characters.h"

#include <QPaintDevice>
#include <algorithm>

namespace {

// Characters below this one (Basic Latin, Latin-1, Latin Extended-A and B) every font has.
constexpr char32_t kFirstChecked = 0x0250;

// How many families, in the order the installed fonts are ranked for a character, are asked of
// Qt for one that draws it.
constexpr int kFamiliesTried = 4;

QFont fontOf(const TextStyle& style, const QPaintDevice* device, bool merging)
{
    QFont font = FontTextMeasurer::FontFor(style, device != nullptr ? device->logicalDpiY() : 0);
    if (!merging)
        font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

QFontMetricsF loadedMetrics(const QFont& font, const QPaintDevice* device)
{
    QFontMetricsF metrics = device != nullptr ? QFontMetricsF(font, device) : QFontMetricsF(font);
    metrics.ascent(); // loads it for common characters, and so for every script
    return metrics;
}

// A character shaped with the one before it, in its font.
bool joinsTheOneBefore(char32_t character)
{
    return character == 0x200C || character == 0x200D || QChar::script(character) == QChar::Script_Inherited;
}

} // namespace

StyleFonts::StyleFonts(const TextStyle& style, const QPaintDevice* device)
    : myStyle(style)
    , myDevice(device)
    , myMerging(!UnfoundCharacters::HasCoverage())
{
    const QFont own = fontOf(style, device, myMerging);
    myFonts.push_back({ style.Font, own, loadedMetrics(own, device) });
}

const QFontMetricsF& StyleFonts::Metrics(int index)
{
    const QFontMetricsF& metrics = myFonts.at(size_t(index)).metrics;
    metrics.ascent();
    return metrics;
}

bool StyleFonts::EveryFontHasAll(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar unit) { return unit.unicode() < kFirstChecked; });
}

void StyleFonts::LoadAll()
{
    for (const Drawing& drawing : myFonts)
        drawing.metrics.ascent();
}

int StyleFonts::FontOfFamily(const QString& family)
{
    for (size_t i = 1; i < myFonts.size(); ++i) {
        if (myFonts[i].family == family)
            return int(i);
    }
    TextStyle style = myStyle;
    style.Font = family;
    const QFont font = fontOf(style, myDevice, false);
    myFonts.push_back({ family, font, loadedMetrics(font, myDevice) });
    return int(myFonts.size() - 1);
}

int StyleFonts::FontOf(char32_t character)
{
    if (character < kFirstChecked || myMerging)
        return 0;
    const auto chosen = myChoices.constFind(character);
    if (chosen != myChoices.constEnd())
        return *chosen;
    int font = 0;
    if (!Metrics(0).inFontUcs4(uint(character))) {
        // The family named for it in the style's weight and slant, if Qt draws it with that
        // family, else the next: Qt can give another font for a family than the one fontconfig
        // ranked for the character (a file its list names that is gone).
        const int weight = myStyle.Bold ? QFont::Bold : QFont::Normal;
        for (int tried = 0; tried < kFamiliesTried; ++tried) {
            const QString family
                = UnfoundCharacters::FamilyFor({ myStyle.Font, weight, myStyle.Italic }, character);
            if (family.isEmpty())
                break;
            const int candidate = FontOfFamily(family);
            if (Metrics(candidate).inFontUcs4(uint(character))) {
                font = candidate;
                break;
            }
            UnfoundCharacters::NotDrawnBy({ family, weight, myStyle.Italic }, character);
        }
    }
    myChoices.insert(character, font);
    return font;
}

bool StyleFonts::AllOwn(QStringView text)
{
    const char16_t* units = text.utf16();
    for (qsizetype i = 0; i < text.size();) {
        if (units[i] < kFirstChecked) {
            ++i;
            continue;
        }
        qsizetype length = 1;
        if (FontOf(Characters::CodePointAt(text, i, length)) != 0)
            return false;
        i += length;
    }
    return true;
}

qsizetype StyleFonts::StretchEnd(QStringView text, qsizetype start, int& font)
{
    qsizetype length = 1;
    font = FontOf(Characters::CodePointAt(text, start, length));
    qsizetype end = start + length;
    while (end < text.size()) {
        const char32_t character = Characters::CodePointAt(text, end, length);
        if (FontOf(character) != font && !joinsTheOneBefore(character))
            break;
        end += length;
    }
    return end;
}

double StyleFonts::Width(QStringView text)
{
    // Text of the characters every font has (most of a Latin text's words) is measured in the
    // style's own font as it stands: it asks for no other script's font.
    if (EveryFontHasAll(text))
        return myFonts.front().metrics.horizontalAdvance(text.toString());
    if (AllOwn(text))
        return Metrics(0).horizontalAdvance(text.toString());
    double width = 0;
    ForEachStretch(text,
        [&](QStringView stretch, int font) { width += Metrics(font).horizontalAdvance(stretch.toString()); });
    return width;
}
