#include "styledtext/UnfoundCharacters.h"

#include "styledtext/FontCoverage.h"

#include <QChar>
#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QString>
#include <array>
#include <cstdint>
#include <deque>

namespace {

// Characters below this one (Basic Latin, Latin-1, Latin Extended-A and B) every font set has:
// they are taken as found without a look.
constexpr char32_t kFirstLookedAt = 0x0250;
// The fonts without merging kept loaded; past them the first kept is let go.
constexpr size_t kMostKeptLoaded = 256;

enum class Verdict : int8_t
{
    kNotAsked,
    kFound,
    kUnfound
};

struct Learned
{
    const FontCoverage* coverage = nullptr;
    std::array<Verdict, QChar::ScriptCount> scripts {};
    // The fonts without merging made ready for every script, by their key and resolution, oldest
    // first.
    QHash<QString, QFontMetricsF> loaded;
    std::deque<QString> loadedOrder;
};

Learned*& learnedState()
{
    // Never destroyed: the fonts it keeps loaded must not outlive the application's font system.
    static Learned* state = nullptr;
    return state;
}

Learned& learned()
{
    Learned*& state = learnedState();
    if (state == nullptr)
        state = new Learned;
    return *state;
}

// Loads font (without merging) for common characters on device, and so for every script: Qt serves
// every script with the first font it loads for a font without merging. Kept loaded.
void keepLoaded(const QFont& font, const QPaintDevice* device)
{
    Learned& state = learned();
    const int dotsPerInch = device != nullptr ? device->logicalDpiY() : 0;
    const QString key = font.key() + QLatin1Char('@') + QString::number(dotsPerInch);
    if (state.loaded.contains(key))
        return;
    if (state.loadedOrder.size() >= kMostKeptLoaded) {
        state.loaded.remove(state.loadedOrder.front());
        state.loadedOrder.pop_front();
    }
    QFontMetricsF metrics = device != nullptr ? QFontMetricsF(font, device) : QFontMetricsF(font);
    metrics.ascent();
    state.loaded.insert(key, metrics);
    state.loadedOrder.push_back(key);
}

char32_t characterAt(QStringView text, qsizetype at, qsizetype& length)
{
    const QChar unit = text.at(at);
    if (unit.isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate()) {
        length = 2;
        return QChar::surrogateToUcs4(unit, text.at(at + 1));
    }
    length = 1;
    return unit.unicode();
}

} // namespace

namespace UnfoundCharacters {

void UseFontCoverage(const FontCoverage* coverage)
{
    Learned& state = learned();
    state.coverage = coverage;
    state.scripts = {};
}

bool IsUnfound(char32_t character)
{
    if (character < kFirstLookedAt)
        return false;
    Learned& state = learned();
    if (state.coverage == nullptr)
        return false;
    const QChar::Script script = QChar::script(character);
    if (FontCoverage::ShapedOnlyWhereNamed(script)) {
        Verdict& verdict = state.scripts[script];
        if (verdict == Verdict::kNotAsked)
            verdict = state.coverage->AnyNames(script) ? Verdict::kFound : Verdict::kUnfound;
        if (verdict == Verdict::kUnfound)
            return true;
    }
    // A character no installed font has: merging, Qt would look through its fallback fonts for it
    // in every font it is shown in.
    return !state.coverage->AnyHas(character);
}

bool AnyIn(QStringView text)
{
    const char16_t* units = text.utf16();
    for (qsizetype i = 0; i < text.size();) {
        // Most texts are of characters taken as found without a look: passed over without a call.
        if (units[i] < kFirstLookedAt) {
            ++i;
            continue;
        }
        qsizetype length = 1;
        const char32_t character = characterAt(text, i, length);
        if (IsUnfound(character))
            return true;
        i += length;
    }
    return false;
}

qsizetype StretchEnd(QStringView text, qsizetype start, bool& unfound)
{
    qsizetype length = 1;
    unfound = IsUnfound(characterAt(text, start, length));
    qsizetype end = start + length;
    while (end < text.size()) {
        const char32_t character = characterAt(text, end, length);
        // A combining mark stays with an unfound letter, to be shaped with it in the same font.
        const bool same = unfound
            ? IsUnfound(character) || QChar::script(character) == QChar::Script_Inherited
            : !IsUnfound(character);
        if (!same)
            break;
        end += length;
    }
    return end;
}

QFont Unmerged(const QFont& font, const QPaintDevice* device)
{
    QFont unmerged = font;
    unmerged.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoFontMerging));
    keepLoaded(unmerged, nullptr);
    // A control measures in its font at the application's resolution, and is painted at its
    // screen's, which may differ.
    if (device != nullptr)
        keepLoaded(unmerged, device);
    return unmerged;
}

QFont FontFor(const QFont& font, QStringView text, const QPaintDevice* device)
{
    if (AnyIn(text))
        return Unmerged(font, device);
    QFont merged = font;
    if (font.styleStrategy() & QFont::NoFontMerging)
        merged.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() & ~QFont::NoFontMerging));
    return merged;
}

} // namespace UnfoundCharacters
