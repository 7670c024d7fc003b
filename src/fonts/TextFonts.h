#pragma once

#include <QFont>
#include <QString>
#include <QStringView>

// The installed fonts as the program's text takes them: what the styled text learns of them, and
// the font the windows show a text in.
//
// Qt's font merging draws each character in the first font that has it, but for a character no
// installed font has (a control character among them, which Qt lays out as a glyph) it looks
// through every fallback font, in every font it meets it in (half a
// second a font on a desktop with the whole Noto set), and for the text of a script it shapes only
// in a font that names it, where no installed font does (Thaana, with Debian's Noto fonts), it
// loads every installed font. Which characters those are is read from fontconfig's list of the
// installed fonts (InstalledFonts); the program makes a font of its own that has exactly the
// characters no installed font has and names exactly those scripts (UnfoundCharacterFont) and
// registers it with Qt, so that a control's font that lists it after its own shows every other
// character in the font that has it, and only those characters as boxes, with no search.
//
// For a character its fallbacks reach only far on (a rare script's letter, a Chinese character
// where the desktop's language is not Chinese, a symbol only a symbol font has) Qt's merging walks
// family after family, matching each against every installed font, in every font and script it
// meets it in (about a millisecond a family with the whole Noto set installed, a fifth of a second
// for a letter two hundred families on), and past 255 families never finds it. For those the
// family that draws the character, found once in the run, is named among the font's families,
// after its own: texts of the same scripts share one list of families, and with it Qt's fonts. The
// characters Qt finds at once are left to it, so that texts of common scripts keep the control's
// own font. Qt keeps one list of fallbacks for the fonts of one first family, size, emphasis and
// script (Latin, Chinese, kana and characters of no script sharing one; its cache of fonts does
// not tell them apart by the families after the first): the names help where the first such font
// it sets up names them, as the font of a control fitted to its text before the text is laid out
// does, and a walk is made at most once for each. For use on the GUI thread.
namespace TextFonts {

// Has the styled text learn which characters Qt finds no font for (UnfoundCharacters) from the
// installed fonts, read when it first asks: once in the run. The program, its tests and its
// benchmarks call it as they start. The program's own font for those characters is registered
// then too: registering a font empties Qt's caches of loaded fonts, best done before many are.
void UseInstalledFonts();

// The font to show text in (a control's, a word painted on its own): font's own families with
// Qt's font merging, then (after the family Qt takes for the font, where none of its own is
// installed, so that no family named here stands for it) the families that draw the characters of
// text Qt's merging would not find soon, in the order of their names, and, where text holds a
// character Qt's merging finds no font for (UnfoundCharacters), the program's font for them.
// What an earlier call named after the font's own families is left out first.
QFont For(const QFont& font, QStringView text);
// font with families as its own in place of its own, keeping what For named after them.
QFont WithOwnFamilies(const QFont& font, const QStringList& families);

// The family of the program's font for the characters no installed font has (registered on first
// need); empty where Qt took no font.
QString UnfoundFamily();

// --- Test controls ---
// Reads the installed fonts again and makes the program's font for what none of them has anew,
// forgetting what was learned, as at start-up (after a test changed the installed fonts).
void ForgetForTesting();

} // namespace TextFonts
