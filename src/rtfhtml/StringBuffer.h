#pragma once

#include <QString>
#include <QStringView>
#include <vector>

// Gathers text one character at a time and hands it back as one string. The HTML parser feeds it
// every character of a document, so appending never copies what was gathered before: each
// character is an element of its own and the text is joined only when it is asked for.
//
// A character is a Unicode code point: a surrogate pair is one element, and a lone surrogate stays
// an element of its own so that nothing of the input is lost.
class StringBuffer
{
public:
    StringBuffer() = default;

    // Appends the characters of s one by one, one element each; the empty s changes nothing.
    void Append(QStringView s);
    // The addition operator with a text on its right: exactly Append.
    void operator+=(QStringView s) { Append(s); }

    // Keeps the first n elements. A larger n adds empty elements at the end, which count in Len
    // but add nothing to the text. A negative n counts as 0.
    void SetLength(qsizetype n);

    // The text: the elements joined in order with nothing between them.
    QString ToString() const;
    operator QString() const { return ToString(); }
    // Assigning a text empties the buffer, then appends the text.
    StringBuffer& operator=(QStringView s);

    // Whether the last characters, as many as s has, equal those of s in order, upper and lower
    // case counting as equal. The empty s always ends the buffer. Reads only those characters.
    bool EndsWith(QStringView s) const;
    // 0 when the text equals s ignoring case, -1 otherwise: an equality test, never an order.
    int Compare(QStringView s) const;
    friend bool operator==(const StringBuffer& buffer, QStringView s) { return buffer.Compare(s) == 0; }

    // The number of elements.
    qsizetype Len() const { return static_cast<qsizetype>(chars.size()); }

private:
    // An element added by SetLength: it counts, but holds no character.
    static constexpr char32_t kNoCharacter = 0xFFFFFFFF;

    std::vector<char32_t> chars;
};
