#pragma once

#include <QString>
#include <QStringView>

class FontCoverage;
struct FontFace;

// The characters Qt's font merging finds no font for: those of a script no installed font is
// taken for (Qt takes a font for a script that needs OpenType shaping only when the font's tables
// name that script; Noto Sans Thaana, for one, does not), and those no installed font has.
//
// For such a character Qt tries every installed font, loading and freeing each, for every font it
// is asked in, and remembers nothing of it: each new size, family or weight pays the whole search
// again (on a desktop with the full Noto set, seconds for a Thaana word). So the styled text
// measures and draws every character without merging (StyleFonts), a character no font has in its
// style's own font (its box); the windows' controls show such text with a font of the program's
// own making after their own (src/fonts, TextFonts).
//
// Whether a character is one of them is a fact of the installed fonts, which the program gives
// (UseFontCoverage: read once in the run from the system's list of fonts, never by asking Qt,
// which would make the very search); without it every character counts as found. For use on the
// GUI thread.
namespace UnfoundCharacters {

// Where the facts come from from now on (not owned; it outlives their use): the installed fonts,
// as the program reads them. Null: none, every character counts as found. What was learned from
// the coverage before is forgotten.
void UseFontCoverage(const FontCoverage* coverage);

bool IsUnfound(char32_t character);
// Whether character is one of those below the first looked at that fonts seldom have and Qt lays
// out as a glyph: the control characters, but for a tab and the ends of lines (which Qt lays out
// itself). They are looked at as the others are.
constexpr bool IsControl(char32_t character)
{
    return (character < 0x20 && character != U'\t' && character != U'\n' && character != U'\r')
        || (character >= 0x7F && character < 0xA0);
}

// Whether a coverage was given: without it Qt's font merging decides everything, as it would.
bool HasCoverage();
// The installed family that draws character in a text of face where face's own font lacks it
// (FontCoverage::FamilyFor); empty where no font has it, or without a coverage.
QString FamilyFor(const FontFace& face, char32_t character);
// Tells the coverage that Qt drew no character with the face drawn (FontCoverage::NotDrawnBy).
void NotDrawnBy(const FontFace& drawn, char32_t character);

// Whether text holds any such character.
bool AnyIn(QStringView text);

} // namespace UnfoundCharacters
