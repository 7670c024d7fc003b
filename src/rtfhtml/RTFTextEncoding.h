#pragma once

#include <cstdint>

// The character sets an RTF text can name for itself or for a font, decoded with ICU's
// converters (the platform's own codecs lack most of the DOS and Mac code pages). None is "no
// encoding": the reader then falls back to the document's character set.
enum class RTFTextEncoding : uint8_t
{
    None,
    Windows1250,
    Windows1251,
    Windows1252,
    Windows1253,
    Windows1254,
    Windows1255,
    Windows1256,
    Windows1257,
    Windows1258,
    Dos437,
    Dos737,
    Dos850,
    Dos852,
    Dos855,
    Dos857,
    Dos860,
    Dos861,
    Dos863,
    Dos865,
    Dos866,
    DosKorean949,
    Latin1,
    MacRoman,
    MacCyrillic,
    MacCentralEuropean,
    GB2312,
    Big5,
    // The Symbol font's own code points (character set 2), read through a table of its own.
    Symbol,
};

// Single bytes and double-byte pairs to characters. Safe to call from any thread.
namespace RTFTextDecoding {

// The character a byte stands for on its own; U+FFFD for a byte the encoding leaves undefined
// (and for the lead byte of a double-byte character). None reads as Windows-1252.
char16_t CharacterForByte(RTFTextEncoding encoding, uint8_t byte);

// Whether some characters of the encoding take two bytes (GB 2312, Big5, the Korean code page).
bool IsDoubleByte(RTFTextEncoding encoding);

// The one character that a lead byte and a trail byte make together, or 0 when the two bytes
// are not one character of the encoding.
char32_t CharacterForPair(RTFTextEncoding encoding, uint8_t lead, uint8_t trail);

// The ICU converter's name; null for None and for Symbol, which has a table of its own.
const char* ConverterName(RTFTextEncoding encoding);

} // namespace RTFTextDecoding
