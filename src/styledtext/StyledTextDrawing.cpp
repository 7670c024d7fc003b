/*
 * Draws styled text with a painter, measures its height and renders it to an image. Drawing and
 * measuring both run a LineBreaker to its end, so the same text, width and measurer give the same
 * lines. DrawFormattedText passes each line to DrawLine, which aligns it and draws its sections,
 * or its pieces when some of it reads right to left. The overloads without a measurer share the
 * one from DefaultMeasurer.
 */
#include "styledtext/StyledTextDrawing.h"

#include "styledtext/FontTextMeasurer.h"
#include "styledtext/FormattedText.h"
#include "styledtext/LineBreaker.h"
#include "styledtext/LineReadingOrder.h"
#include "util/Val.h"

#include <QFont>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <algorithm>
#include <climits>

namespace {

// Holds a 64-bit position at the nearest int32_t: 3000000000 becomes 2147483647, where a plain
// cast would wrap to a negative coordinate.
int32_t saturated(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// The painter's text settings, put back when a drawing ends, however it ends. Each drawing keeps
// its own, so drawings never overwrite each other's.
class PainterTextSettings
{
public:
    explicit PainterTextSettings(QPainter& g)
        : myPainter(g)
        , myFont(g.font())
        , myPen(g.pen())
    { }
    ~PainterTextSettings()
    {
        myPainter.setFont(myFont);
        myPainter.setPen(myPen);
    }
    PainterTextSettings(const PainterTextSettings&) = delete;
    PainterTextSettings& operator=(const PainterTextSettings&) = delete;

private:
    QPainter& myPainter;
    QFont myFont;
    QPen myPen;
};

} // namespace

namespace StyledTextDrawing {

TextMeasurer& DefaultMeasurer()
{
    // Never destroyed: its fonts must not outlive the application's font system at exit.
    static auto* measurer = new FontTextMeasurer;
    return *measurer;
}

void DrawFormattedText(QPainter& g, const FormattedText& text, int32_t x, int32_t y, int32_t width)
{
    DrawFormattedText(g, text, x, y, width, DefaultMeasurer());
}

void DrawFormattedText(
    QPainter& g, const FormattedText& text, int32_t x, int32_t y, int32_t width, TextMeasurer& measurer)
{
    LineBreaker breaker(text, measurer);
    const PainterTextSettings saved(g);
    // Summed in 64 bits, so that a very long text can't overflow; only the value handed to
    // DrawLine is clamped.
    int64_t top = y;
    while (!breaker.AtEnd()) {
        const DrawnLine line = breaker.NextLine(width);
        DrawLine(line, g, x, saturated(top), width);
        top += line.LineTextHeight();
    }
}

int32_t FormattedTextHeight(const FormattedText& text, int32_t width)
{
    return FormattedTextHeight(text, width, DefaultMeasurer());
}

int32_t FormattedTextHeight(const FormattedText& text, int32_t width, TextMeasurer& measurer)
{
    LineBreaker breaker(text, measurer);
    int64_t height = 0;
    while (!breaker.AtEnd())
        height += breaker.NextLine(width).LineTextHeight();
    return saturated(height);
}

QImage DrawFormattedTextImage(const FormattedText& text, int32_t width, const QColor& background)
{
    return DrawFormattedTextImage(text, width, background, DefaultMeasurer());
}

QImage DrawFormattedTextImage(
    const FormattedText& text, int32_t width, const QColor& background, TextMeasurer& measurer)
{
    // The text is broken into lines twice, here for the height and again for the drawing. Both
    // passes need the same width and measurer, or the lines might not fit the image.
    const int32_t height = FormattedTextHeight(text, width, measurer);
    if (width < 1 || height < 1)
        return QImage();
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image; // too large to allocate
    image.fill(background);
    QPainter g(&image);
    DrawFormattedText(g, text, 0, 0, width, measurer);
    return image;
}

DrawnLine PrepareLine(FormattedText& text, int32_t width)
{
    return PrepareLine(text, width, DefaultMeasurer());
}

// Takes one line off the text and changes the caller's text: the remainder is stored back into it,
// which has to wait until NextLine has taken the line.
DrawnLine PrepareLine(FormattedText& text, int32_t width, TextMeasurer& measurer)
{
    LineBreaker breaker(text, measurer);
    DrawnLine line = breaker.NextLine(width);
    breaker.StoreRemainderIn(text);
    return line;
}

// Here y is the top of the line, not its baseline. The painter's font and pen are not put back
// here; DrawFormattedText does that around its whole loop.
void DrawLine(const DrawnLine& line, QPainter& g, int32_t x, int32_t y, int32_t width)
{
    const int32_t ascent = line.LineTextAscent();
    int64_t left = x;
    switch (line.LineAlignment) {
    case 2:
        // With a width of 200 and a line of 150, the line starts 25 to the right of x; case 3
        // starts it 50 to the right.
        left = x + ToInt32((static_cast<double>(width) - line.LineWidth()) / 2);
        break;
    case 3:
        left = int64_t(x) + width - line.LineWidth();
        break;
    default:
        break;
    }
    const int64_t baseline = int64_t(y) + ascent;
    const int64_t strikeLine = int64_t(y) + ascent / 2;
    const QList<ReadingOrderPiece> pieces = LineReadingOrder::VisualPieces(line);
    if (pieces.isEmpty()) {
        // Left to right throughout: section after section, in the painter's own direction.
        for (const DrawnSection& section : line.Sections) {
            section.SetTo(g);
            section.DrawSectionText(
                g, QPoint(saturated(left), saturated(baseline + section.SectionLineOffset(ascent))));
            if (section.GetStrikeThrough()) {
                g.drawLine(QPoint(saturated(left), saturated(strikeLine)),
                    QPoint(saturated(left + section.SectionWidth()), saturated(strikeLine)));
            }
            // Brought back to a whole number after each section, unlike the place of the pieces
            // below, which keeps its fraction.
            left = ToInt32(static_cast<double>(left) + section.ExactWidth());
        }
        return;
    }
    // Each stretch of one direction in its section's style, where the bidirectional algorithm puts
    // it; a section that stands whole keeps its measured width. Stretches are placed by their exact
    // widths, as Qt places the items of a line: a line of many stretches ends where its text does.
    const Qt::LayoutDirection direction = g.layoutDirection();
    double place = static_cast<double>(left);
    for (const ReadingOrderPiece& piece : pieces) {
        const DrawnSection& section = line.Sections.at(piece.section);
        // Only a piece that covers its whole section can use the section's stored width; a part
        // has to be measured by itself.
        const bool whole = piece.start == 0 && piece.length == section.SectionText().size();
        const QString text
            = whole ? section.SectionText() : section.SectionText().mid(piece.start, piece.length);
        const double width = whole ? section.ExactWidth() : section.ExactWidthOf(text);
        section.SetTo(g);
        // Set anew for each piece, since neighbouring pieces can run in opposite directions.
        g.setLayoutDirection(piece.rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        section.DrawPartOfText(g,
            QPointF(place, static_cast<double>(baseline + section.SectionLineOffset(ascent))),
            piece.forced ? LineReadingOrder::ForcedText(text, piece.rightToLeft) : text);
        if (section.GetStrikeThrough()) {
            g.drawLine(QPointF(place, static_cast<double>(strikeLine)),
                QPointF(place + width, static_cast<double>(strikeLine)));
        }
        // Pieces come in order from left to right, so the place moves right by the width even
        // after a right-to-left piece.
        place += width;
    }
    // Put back here because PainterTextSettings keeps only the font and the pen.
    g.setLayoutDirection(direction);
}

} // namespace StyledTextDrawing
