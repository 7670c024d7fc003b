#pragma once

#include "rtfhtml/RTFTable.h"
#include "rtfhtml/RTFTextEncoding.h"

#include <QColor>
#include <QString>
#include <cstdint>
#include <memory>

class FormattedText;
class RTFGroup;

// An RTF text read into a tree of groups and runs, with the document-wide state the groups
// share: the character set, the font and colour tables and the default font. Reading never
// fails: malformed RTF is read as far as its well-formed pieces go.
class RTFDoc
{
public:
    // Reads the whole text; afterwards the tree and both tables are complete.
    explicit RTFDoc(const QString& text);
    ~RTFDoc();
    RTFDoc(const RTFDoc&) = delete;
    RTFDoc& operator=(const RTFDoc&) = delete;

    // Appends one styled run per run of the tree, in text order, to the styled text's runs
    // (which are not emptied first).
    void ToFormattedText(FormattedText& styledText) const;

    // The font's name: an installed Name, else an installed alternative name, else the stand-by
    // font of its family; empty for a number the table lacks and when none of these applies.
    QString GetFont(int32_t fontNumber) const;
    // The colour's red, green and blue, each clamped to 0-255 and 0 when missing; black for an
    // index the table lacks.
    QColor GetColor(int32_t colorIndex) const;

    std::unique_ptr<RTFGroup> RootGroup;
    // Decodes a byte whose font names no character set of its own.
    RTFTextEncoding Encoding = RTFTextEncoding::Windows1252;
    RTFTable<RTFColorEntry> ColorTable;
    RTFTable<RTFFontEntry> FontTable;
    // Set by "deff"; the plain-character control returns the current font to it.
    int32_t DefaultFontID = 0;
};
