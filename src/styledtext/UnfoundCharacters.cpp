#include "styledtext/UnfoundCharacters.h"

#include "styledtext/FontCoverage.h"
#include "util/Characters.h"

#include <QChar>
#include <array>
#include <cstdint>

namespace {

// Characters below this one (Basic Latin, Latin-1, Latin Extended-A and B) every font set has,
// but for the control characters: the others are taken as found without a look.
constexpr char32_t kFirstLookedAt = 0x0250;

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
};

Learned& learned()
{
    static Learned state;
    return state;
}

} // namespace

namespace UnfoundCharacters {

void UseFontCoverage(const FontCoverage* coverage)
{
    learned() = Learned { coverage, {} };
}

bool IsUnfound(char32_t character)
{
    if (character < kFirstLookedAt && !IsControl(character))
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

bool HasCoverage()
{
    return learned().coverage != nullptr;
}

QString FamilyFor(const FontFace& face, char32_t character)
{
    const FontCoverage* coverage = learned().coverage;
    return coverage != nullptr ? coverage->FamilyFor(face, character) : QString();
}

void NotDrawnBy(const FontFace& drawn, char32_t character)
{
    if (const FontCoverage* coverage = learned().coverage)
        coverage->NotDrawnBy(drawn, character);
}

bool AnyIn(QStringView text)
{
    const char16_t* units = text.utf16();
    for (qsizetype i = 0; i < text.size();) {
        // Most texts are of characters taken as found without a look: passed over without a call.
        if (units[i] < kFirstLookedAt && !IsControl(units[i])) {
            ++i;
            continue;
        }
        qsizetype length = 1;
        const char32_t character = Characters::CodePointAt(text, i, length);
        if (IsUnfound(character))
            return true;
        i += length;
    }
    return false;
}

} // namespace UnfoundCharacters
