#pragma once

#include <cstdint>

// The characters of the Symbol font by their code points: Greek letters, mathematical signs,
// arrows and the pieces of tall brackets, each read as the Unicode character it shows.
namespace SymbolFontCharacters {

// The character a byte of Symbol text shows; control characters stand for themselves, and a code
// point the font leaves empty reads as U+FFFD.
char16_t CharacterForByte(uint8_t byte);

// Text in the Symbol font written as Unicode carries its bytes in U+F020 to U+F0FF (the
// font's own Unicode mapping): the character such a code point shows, or the code point itself
// when it lies outside that range.
char32_t CharacterForCodePoint(char32_t codePoint);

} // namespace SymbolFontCharacters
