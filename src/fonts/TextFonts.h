#pragma once

// The installed fonts as the program's text takes them: the styled text learns from fontconfig's
// list of them which characters Qt's font merging finds no font for (UnfoundCharacters), so that
// Qt searches no fonts for them, and the model links no font system. For use on the GUI thread.
namespace TextFonts {

// Has the styled text learn which characters Qt finds no font for (UnfoundCharacters) from the
// installed fonts, read when it first asks: once in the run. The program, its tests and its
// benchmarks call it as they start.
void UseInstalledFonts();

// --- Test controls ---
// Reads the installed fonts again, forgetting what was learned, as at start-up.
void ForgetForTesting();

} // namespace TextFonts
