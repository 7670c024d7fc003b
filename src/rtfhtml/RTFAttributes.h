#pragma once

#include <cstdint>

class RTFDoc;

// The RTF reader's formatting state at one point of the text: character formatting, paragraph
// alignment, the fallback count after a Unicode character, and the flags and counters of the
// font table, the colour table and ignored groups. A plain value: each group reads with its own
// copy of its parent's state, and each run keeps the copy taken when it started, so a change
// never reaches a group outside the one that made it.
class RTFAttributes
{
public:
    // Size 12, everything else 0 or false: the state before any control word.
    RTFAttributes() = default;

    // An independent copy with every value, the alignment included.
    RTFAttributes MakeCopy() const { return *this; }
    // The paragraph-default control: alignment back to left.
    void ClearParagraph();
    // The plain-character control: bold, italic and underline off, the document's default font
    // and colour 0. Size, subscript, superscript and the rest stay.
    void ClearCharacter(const RTFDoc& doc);

    // How many characters the reader skips after each Unicode character (the fallback).
    int32_t UnicodeByteLength = 0;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    // Inside the font table: plain characters spell font names and ";" ends an entry.
    bool IsFontTable = false;
    // Inside the colour table: ";" ends an entry and other characters are dropped.
    bool IsColorTable = false;
    // The font-table entry being defined, and the colour-table entry being defined.
    int32_t LastFontDefNumber = 0;
    int32_t LastColorDefNumber = 0;
    // The current font number and colour index.
    int32_t FontID = 0;
    int32_t ColorID = 0;
    // The current group's text is dropped.
    bool Ignore = false;
    // 0 left (also justified), 1 centred, 2 right. Kept but not carried into styled text.
    int32_t PAlignment = 0;
    // Whole points.
    int32_t TextSize = 12;
    bool Subscript = false;
    bool Superscript = false;
};
