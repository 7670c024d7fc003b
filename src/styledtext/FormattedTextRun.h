#pragma once

#include <QColor>
#include <QString>
#include <cstdint>
#include <memory>

class StyleRun;

// A piece of styled text with one set of character attributes. Line ends are ordinary characters
// of Text. Runs are shared between texts (FormattedText::Append shares them); MakeCopy is the way
// to an independent run.
class FormattedTextRun
{
public:
    // Empty text, default attributes, the default size.
    FormattedTextRun();
    // The default attributes with the given text.
    explicit FormattedTextRun(const QString& text);
    // Text, font, style and colour of a framework run; its size with the fraction dropped (no
    // default size applies). Superscript, subscript and strike-through stay off.
    explicit FormattedTextRun(const StyleRun& run);

    // A new run with all ten properties copied.
    std::shared_ptr<FormattedTextRun> MakeCopy() const;
    // The framework's form; superscript, subscript and strike-through are not carried.
    StyleRun ToStyleRun() const;
    // Same flags, texts and font names equal ignoring case, same red, green and blue, and sizes
    // at most 1 apart (12 and 13 count as equal: the two platforms' default sizes). A missing
    // other run raises NilObjectException.
    bool IsEqual(const std::shared_ptr<FormattedTextRun>& other) const;

    // 13 on Mac OS X, 12 elsewhere.
    static int32_t DefaultTextSize();

    QString Text;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    QString TextFont;
    int32_t TextSize = 12;
    QColor TextColor = QColor(0, 0, 0);
    bool Superscript = false;
    bool Subscript = false;
    bool StrikeThrough = false;
};
