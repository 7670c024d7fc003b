#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <cstdint>

// The colour table of the RTF writer: the colours a styled text uses, numbered from 1 in the
// order added (the N of "\cf" N), and the "{\colortbl;...}" text of the document head. It can
// also read the text of such a table back. The RTF reader keeps a table of its own.
class RtfColor
{
public:
    // The colour numbered index; black for 0 and for any number the table lacks.
    QColor getcolor(int32_t index) const;
    // Replaces the whole list, placeholder included, with the colours of the table's text taken
    // from just after its opening brace: RTF's empty first entry becomes index 0, and the closing
    // brace adds one colour more (a copy of the last one, black when there is none). A component
    // an entry leaves out keeps the previous entry's value. Always true.
    bool parse(const QString& text);
    // The last index: the number of colours after the placeholder, -1 after reading an empty text.
    int32_t count() const;
    // Nothing to do: the table has no version of its own.
    void Version();
    // The first number from 1 whose colour has the same red, green and blue; 0 when there is none.
    int32_t getid(const QColor& color) const;
    // Appended at count() + 1, even when the colour is already there.
    void addcolor(const QColor& color);
    // "{\colortbl;" and "\redR\greenG\blueB;" for each colour from 1 on, then "}".
    QString getstring() const;

    // Index 0 is a placeholder that no lookup and no output shows.
    QList<QColor> c { QColor(0, 0, 0) };
};
