#pragma once

#include <QStringView>

class FontCoverage;

// The characters Qt's font merging finds no font for: those of a script no installed font is
// taken for (Qt takes a font for a script that needs OpenType shaping only when the font's tables
// name that script; Noto Sans Thaana, for one, does not), and those no installed font has.
//
// For such a character Qt tries every installed font, loading and freeing each, for every font it
// is asked in, and remembers nothing of it: each new size, family or weight pays the whole search
// again (on a desktop with the full Noto set, seconds for a Thaana word). So the styled text
// measures and draws these characters in its style's own font, without merging, in which Qt
// looks for no other font (they look as they would have: the font's own glyph or its empty box),
// and every other text is measured and drawn with font merging as before. The windows' controls
// show such text with a font of the program's own making after their own (src/fonts, TextFonts).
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

// Whether text holds any such character.
bool AnyIn(QStringView text);

// Calls each(stretch, unfound) for the stretches of text, left to right: the longest runs of
// characters that are all found or all unfound. A combining mark goes with the character before it.
template <typename Each> void ForEachStretch(QStringView text, Each&& each);

// Where the stretch that starts at start ends, and whether it is unfound.
qsizetype StretchEnd(QStringView text, qsizetype start, bool& unfound);

} // namespace UnfoundCharacters

template <typename Each> void UnfoundCharacters::ForEachStretch(QStringView text, Each&& each)
{
    for (qsizetype start = 0; start < text.size();) {
        bool unfound = false;
        const qsizetype end = StretchEnd(text, start, unfound);
        each(text.sliced(start, end - start), unfound);
        start = end;
    }
}
