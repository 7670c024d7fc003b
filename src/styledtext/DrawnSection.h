#pragma once

#include "styledtext/TextMeasurer.h"

#include <QColor>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

class FormattedTextRun;
class QPainter;
class QPoint;
class QPointF;

// One piece of a run placed on a line: its characters and the run's attributes. Measures itself
// through the layout's measurer.
class DrawnSection
{
public:
    explicit DrawnSection(TextMeasurer& measurer);

    const QString& SectionText() const { return mySectionText; }
    void SetSectionText(const QString& text);

    // The text height of the section's font; 4 more for superscript and subscript.
    int32_t SectionTextHeight() const;
    // The ascent of the section's font; 4 more for superscript and subscript.
    int32_t SectionTextAscent() const;
    // Gives the painter the section's font, size, style and colour; superscript and subscript
    // at three quarters of the size.
    void SetTo(QPainter& g) const;
    // Draws SectionText from origin on the baseline in the section's fonts (StyleFonts: its own for
    // the characters it has, the installed font that has each other one), as the measurer measures
    // it; without the facts of the installed fonts, in the painter's font (SetTo's) with Qt's
    // merging.
    void DrawSectionText(QPainter& g, const QPoint& origin) const;
    // The same for part of SectionText, laid out in the painter's layout direction, its origin kept
    // to the fraction of a pixel.
    void DrawPartOfText(QPainter& g, const QPointF& origin, const QString& part) const;
    // Takes every attribute of the run, not its text.
    void SetFrom(const FormattedTextRun& run);
    // The width of SectionText, fraction dropped.
    int32_t SectionWidth() const;
    // Where the baseline lies relative to the line's: superscript raises it so the section's top
    // meets the line's top, subscript lowers it by a quarter of the section's ascent.
    int32_t SectionLineOffset(int32_t lineAscent) const;
    bool GetStrikeThrough() const { return StrikeThrough; }
    const QColor& GetTextColor() const { return TextColor; }

    // The attributes the section measures and draws with (the reduced size for superscript and
    // subscript).
    TextStyle Style() const;
    // The width of SectionText before the fraction is dropped.
    double ExactWidth() const;
    // The width of part of SectionText, measured as SectionText is.
    double ExactWidthOf(QStringView part) const;

private:
    friend class LineBreaker;
    // Layout already knows the width of the text it places.
    void SetMeasuredText(const QString& text, double width);

    TextMeasurer* myMeasurer;
    QString mySectionText;
    mutable std::optional<double> myWidth;

    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    int32_t TextSize = 12;
    QString TextFont;
    QColor TextColor = QColor(0, 0, 0);
    bool Subscript = false;
    bool Superscript = false;
    bool StrikeThrough = false;
};
