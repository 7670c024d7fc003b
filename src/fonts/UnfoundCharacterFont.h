#pragma once

#include "fonts/CharacterRange.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

// A TrueType font of the program's own making for the characters no installed font has: each of
// them drawn as the same empty box, and nothing else. Given to Qt among a font's families after the
// font's own, it has Qt's font merging take it for those characters at once, where Qt would
// otherwise look through every fallback font for each of them in every font it meets them in.
// Its substitution table names the scripts no installed font names (as Qt asks of the scripts it
// shapes), so that Qt takes it, not a search of every installed font, as the font for their text,
// and draws their letters from the fallback fonts that have them.
namespace UnfoundCharacterFont {

// The font file: the family's regular face, with a box for every character of ranges (in order,
// not overlapping; the first two a little further apart than the rest, which spares fontconfig
// measuring every one as it reads the font) and the script tags scriptTags in its substitution
// table's script list.
QByteArray Make(
    const QString& family, const QList<CharacterRange>& ranges, const QList<uint32_t>& scriptTags);

// Its box: on the baseline, as wide as the advance less a margin each side, and most of the
// ascent high, in the font's units of kUnitsPerEm to the em.
constexpr int kUnitsPerEm = 1000;
constexpr int kAscent = 800;
constexpr int kDescent = 200;
constexpr int kAdvance = 600;

} // namespace UnfoundCharacterFont
