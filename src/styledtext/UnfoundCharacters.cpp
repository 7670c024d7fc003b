#include "styledtext/UnfoundCharacters.h"

#include <QChar>
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QHash>
#include <QRawFont>
#include <QString>
#include <QTextLayout>
#include <array>
#include <cstdint>

namespace {

// Characters below this one (Basic Latin, Latin-1, Latin Extended-A and B) every font set has:
// they are taken as found without a look.
constexpr char32_t kFirstLookedAt = 0x0250;
// The characters whose answer is remembered; past it the table starts again.
constexpr qsizetype kMostRemembered = 4096;

enum class Verdict : int8_t
{
    kNotAsked,
    kFound,
    kUnfound
};

struct Learned
{
    QFont font = QGuiApplication::font();
    QFontMetricsF metrics { font };
    std::array<Verdict, QChar::ScriptCount> scripts {};
    QHash<char32_t, bool> characters;
};

Learned& learned()
{
    // Never destroyed: its font must not outlive the application's font system at exit.
    static auto* state = new Learned;
    return *state;
}

// Whether Qt finds no font for the script of character: where it finds none, it stands in an
// empty box that belongs to no font (a glyph run of no pixel size).
bool scriptUnfound(const QFont& font, char32_t character)
{
    QTextLayout layout(QString::fromUcs4(&character, 1), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    for (const QGlyphRun& run : runs) {
        if (!(run.rawFont().pixelSize() > 0))
            return true;
    }
    return false;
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

bool IsUnfound(char32_t character)
{
    if (character < kFirstLookedAt)
        return false;
    Learned& state = learned();
    // Qt measures the characters of no script of their own, and Latin ones, in the fonts it takes
    // for any script.
    const QChar::Script script = QChar::script(character);
    if (script > QChar::Script_Latin) {
        Verdict& verdict = state.scripts[script];
        if (verdict == Verdict::kNotAsked)
            verdict = scriptUnfound(state.font, character) ? Verdict::kUnfound : Verdict::kFound;
        if (verdict == Verdict::kUnfound)
            return true;
    }
    const auto known = state.characters.constFind(character);
    if (known != state.characters.constEnd())
        return *known;
    if (state.characters.size() >= kMostRemembered)
        state.characters.clear();
    // With font merging, whether any installed font has it.
    const bool unfound = !state.metrics.inFontUcs4(character);
    state.characters.insert(character, unfound);
    return unfound;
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

} // namespace UnfoundCharacters
