#pragma once

#include <QString>
#include <QStringView>
#include <cstddef>

// The attributes that decide how a piece of styled text measures.
struct TextStyle
{
    QString Font;
    // In points, where one point is one pixel; superscript and subscript carry their reduced size.
    float Size = 12;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;

    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

size_t qHash(const TextStyle& style, size_t hashStart = 0) noexcept;

// Text measurement for line layout. Line breaking only asks for the widths of words and of single
// blanks: a text's width is the sum of its words' and blanks' widths, added from left to right.
// That lets a line grow word by word without measuring it again, and makes the cost of a layout
// grow with the text, not with the square of its lines.
class TextMeasurer
{
public:
    virtual ~TextMeasurer();

    // Words are looked for, and overlong ones measured by their beginning, in windows of this
    // many UTF-16 units that double each time, so a word far longer than a line is never scanned
    // whole for one line.
    static constexpr qsizetype kFirstWindow = 64;

    virtual double TextHeight(const TextStyle& style) = 0;
    virtual double TextAscent(const TextStyle& style) = 0;
    // The advance width of a word (or part of one: it holds no blank), or of one blank.
    virtual double TextWidth(const TextStyle& style, QStringView piece) = 0;

    // The width of any text: its words and blanks added from left to right.
    double Width(const TextStyle& style, QStringView text);

    // Width, measured only as far as it takes to tell whether it is below limit: the exact width
    // when that is below limit, otherwise some value not below limit. A word much longer than a
    // line is measured by its beginning, on the ground that no word is narrower than its own
    // beginning.
    double WidthBelow(const TextStyle& style, QStringView text, double limit);

    // The same for the word at the start of text (up to its first blank). Sets wordLength to the
    // word's length when the exact width is returned; to -1 when only its beginning was measured
    // and found not below limit.
    double WordWidthBelow(const TextStyle& style, QStringView text, double limit, qsizetype& wordLength);
};
