#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>

// The RTF reader's character source: one text with a read position, handed out a character at
// a time with one character of look-ahead. A brace group's text is cut out as another buffer
// over the same characters (offsets into one shared, implicitly shared string), so nesting costs
// no copies however deep it goes.
//
// RTF carries every character beyond ASCII as an escape. A character beyond ASCII that stands raw
// in the text is handed out as itself: the text is already Unicode, and replacing it would lose it.
class CharacterBuffer
{
public:
    // What GetNext and Lookahead answer at the end of the text (the empty character).
    static constexpr int32_t kEnd = -1;

    CharacterBuffer() = default;
    // A buffer over the whole text, positioned at its first character.
    explicit CharacterBuffer(const QString& text);

    // The next character's UTF-16 code, consumed; kEnd at the end, where nothing moves.
    int32_t GetNext();
    // The character GetNext would answer, not consumed.
    int32_t Lookahead() const;
    // True once every character has been consumed (at once for an empty text).
    bool IsEOF() const { return myPosition >= myEnd; }
    // Characters consumed so far.
    qsizetype GetPosition() const { return myPosition - myBegin; }

    // Called just after an opening brace was taken with GetNext: the buffer over that group's
    // text, without its braces, leaving this buffer just after the matching closing brace. A
    // backslash and the character after it are passed over together, so escaped braces and
    // escaped backslashes never count. A group the text never closes runs to the end.
    CharacterBuffer GetSubSection();

    // Consumes count characters (fewer at the end).
    void Skip(qsizetype count) { myPosition = count < myEnd - myPosition ? myPosition + count : myEnd; }
    // Consumes every remaining character and answers them.
    QStringView TakeRest();
    // The buffer's whole text, and what is left of it.
    QStringView Text() const { return QStringView(myText).mid(myBegin, myEnd - myBegin); }
    QStringView Remaining() const { return QStringView(myText).mid(myPosition, myEnd - myPosition); }
    // The characters from the given position (counted as GetPosition counts) up to the current
    // one: the letters of a control word or the digits of its parameter, without a copy.
    QStringView Since(qsizetype position) const
    {
        return QStringView(myText).mid(myBegin + position, myPosition - myBegin - position);
    }

private:
    CharacterBuffer(const QString& text, qsizetype begin, qsizetype end);

    QString myText;
    qsizetype myBegin = 0;
    qsizetype myEnd = 0;
    qsizetype myPosition = 0;
};
