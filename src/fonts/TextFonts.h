#pragma once

#include <QFont>
#include <QString>
#include <QStringView>

// The installed fonts as the program's text takes them: what the styled text learns of them, and
// the font the windows show a text in.
//
// Qt's font merging draws each character in the first font that has it, but for a character no
// installed font has it looks through every fallback font, in every font it meets it in (half a
// second a font on a desktop with the whole Noto set), and for the text of a script it shapes only
// in a font that names it, where no installed font does (Thaana, with Debian's Noto fonts), it
// loads every installed font. Which characters those are is read from fontconfig's list of the
// installed fonts (InstalledFonts); the program makes a font of its own that has exactly the
// characters no installed font has and names exactly those scripts (UnfoundCharacterFont) and
// registers it with Qt, so that a control's font that lists it after its own shows every other
// character in the font that has it, and only those characters as boxes, with no search.
// For use on the GUI thread.
namespace TextFonts {

// Has the styled text learn which characters Qt finds no font for (UnfoundCharacters) from the
// installed fonts, read when it first asks: once in the run. The program, its tests and its
// benchmarks call it as they start. The program's own font for those characters is registered
// then too: registering a font empties Qt's caches of loaded fonts, best done before many are.
void UseInstalledFonts();

// The font to show text in (a control's, a word painted on its own): font with Qt's font
// merging, and where text holds a character Qt's merging finds no font for (UnfoundCharacters)
// with the program's font for them among its families (WithUnfoundFont).
QFont For(const QFont& font, QStringView text);
// font with Qt's font merging, and with the program's font for the characters no installed font
// has after its own families (and after the family Qt takes for it, where none of its own is
// installed, so that the program's font never stands for it).
QFont WithUnfoundFont(const QFont& font);

// The family of the program's font for the characters no installed font has (registered on first
// need); empty where Qt took no font.
QString UnfoundFamily();
// Whether font lists it (WithUnfoundFont), without making it.
bool ListsUnfoundFont(const QFont& font);

// --- Test controls ---
// Reads the installed fonts again and makes the program's font for what none of them has anew,
// forgetting what was learned, as at start-up (after a test changed the installed fonts).
void ForgetForTesting();

} // namespace TextFonts
