#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

// The font table of the RTF writer: the fonts a styled text uses, each with its RTF number (the
// N of "\f" N), its family word and a character set, and the "{\fonttbl...}" text of the
// document head. It can also read the text of such a table back, keeping the numbers the text
// gives. The RTF reader keeps a table of its own. Names and family words compare without
// regard to case.
class RtfFont
{
public:
    // Appends the entries of a table's text taken from just after its opening brace; true once
    // the table's closing brace is read, false when the text ends first (what was read stays).
    // Entries may stand in groups of their own or one after another; deeper groups are skipped.
    bool parse(const QString& text);
    // The last index: the number of entries after the placeholder.
    int32_t count() const;
    // The font to draw the entry numbered fontId with: its name when that font is installed,
    // else its family's stand-by font when that one is, else "System" (also for a number the
    // table lacks).
    QString getfont(int32_t fontId) const;
    // The character set of the first entry numbered fontId; 0 when there is none.
    int32_t getcharset(int32_t fontId) const;
    // The number of the first entry of that name; 0 when there is none, which is also the number
    // of the first font added to a new table.
    int32_t getid(const QString& fontName) const;
    // Appends an entry numbered count() (0, 1, 2 ... in a new table) whose family follows from
    // the whole name: Times "froman", Helvetica "fswiss", Courier "fmodern", anything else
    // "fnil". A name already present is added again.
    void addfont(const QString& fontName, int32_t fontCharset);
    // "{\fonttbl", "{\fN\family name;}" for each entry from 1 on, then "}". The character set is
    // not written.
    QString getstring() const;

    // Four parallel lists, always of one length; index 0 is a placeholder that no lookup and no
    // output shows.
    QStringList name { QString() };
    QList<int32_t> id { 0 };
    // A family word without its backslash ("froman" ...), or empty.
    QStringList family { QString() };
    // -1 for an entry read without "fcharset".
    QList<int32_t> charset { 0 };

private:
    // The index of the first entry from 1 numbered fontId; 0 when there is none.
    qsizetype indexOfId(int32_t fontId) const;
    void appendEntry(int32_t fontId, const QString& fontName, const QString& fontFamily, int32_t fontCharset);
};
