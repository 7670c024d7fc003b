#include "styledtext/DrawnSection.h"

#include "styledtext/FontTextMeasurer.h"
#include "styledtext/FormattedTextRun.h"
#include "styledtext/StyleFonts.h"
#include "styledtext/UnfoundCharacters.h"
#include "util/Val.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QPointF>
#include <QTextLayout>
#include <QTextOption>

namespace {

// Superscript and subscript are drawn at three quarters of the size and take this much more room.
constexpr int32_t kRaisedExtra = 4;
// Wider than any section: a section's text is laid out as one line, never wrapped.
constexpr qreal kOneLineWidth = 1e7;

} // namespace

DrawnSection::DrawnSection(TextMeasurer& measurer)
    : myMeasurer(&measurer)
{ }

void DrawnSection::SetSectionText(const QString& text)
{
    mySectionText = text;
    myWidth.reset();
}

void DrawnSection::SetMeasuredText(const QString& text, double width)
{
    mySectionText = text;
    myWidth = width;
}

void DrawnSection::SetFrom(const FormattedTextRun& run)
{
    Bold = run.Bold;
    Italic = run.Italic;
    Underline = run.Underline;
    TextFont = run.TextFont;
    TextSize = run.TextSize;
    TextColor = run.TextColor;
    Superscript = run.Superscript;
    Subscript = run.Subscript;
    StrikeThrough = run.StrikeThrough;
    myWidth.reset();
}

TextStyle DrawnSection::Style() const
{
    TextStyle style;
    style.Font = TextFont;
    style.Size = static_cast<float>(TextSize);
    if (Superscript || Subscript)
        style.Size = style.Size * 0.75f;
    style.Bold = Bold;
    style.Italic = Italic;
    style.Underline = Underline;
    return style;
}

void DrawnSection::SetTo(QPainter& g) const
{
    const QPaintDevice* device = g.device();
    g.setFont(FontTextMeasurer::FontFor(Style(), device ? device->logicalDpiY() : 0));
    g.setPen(QPen(TextColor));
}

void DrawnSection::DrawSectionText(QPainter& g, const QPoint& origin) const
{
    DrawPartOfText(g, origin, mySectionText);
}

void DrawnSection::DrawPartOfText(QPainter& g, const QPointF& origin, const QString& text) const
{
    // Without the facts of the installed fonts, in the painter's font (SetTo's), with Qt's merging.
    if (!UnfoundCharacters::HasCoverage()) {
        g.drawText(origin, text);
        return;
    }
    // Characters every font has, in the style's own font as it was measured: without merging, the
    // font the measurer set up; asked for no other script, it needs no loading first.
    if (StyleFonts::EveryFontHasAll(text)) {
        QFont own = g.font();
        own.setStyleStrategy(QFont::NoFontMerging);
        g.setFont(own);
        g.drawText(origin, text);
        return;
    }
    // Kept while the text is drawn: its fonts stay loaded for every script.
    StyleFonts fonts(Style(), g.device());
    if (fonts.AllOwn(text)) {
        fonts.LoadAll();
        g.setFont(fonts.Font(0));
        g.drawText(origin, text);
        return;
    }
    // One line of the stretches in their fonts, in the order Qt shows them (right to left where
    // their script goes so), as the painter would lay out the text in one font.
    QTextLayout layout(text, fonts.Font(0), g.device());
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(g.layoutDirection());
    layout.setTextOption(option);
    QList<QTextLayout::FormatRange> formats;
    const QStringView view(text);
    fonts.ForEachStretch(view, [&](QStringView stretch, int font) {
        if (font == 0)
            return;
        QTextLayout::FormatRange range;
        range.start = int(stretch.data() - view.data());
        range.length = int(stretch.size());
        range.format.setFont(fonts.Font(font));
        formats.append(range);
    });
    layout.setFormats(formats);
    fonts.LoadAll();
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(kOneLineWidth);
    layout.endLayout();
    line.draw(&g, QPointF(origin.x(), origin.y() - line.ascent()));
}

int32_t DrawnSection::SectionTextHeight() const
{
    const int32_t height = ToInt32(myMeasurer->TextHeight(Style()));
    return Superscript || Subscript ? height + kRaisedExtra : height;
}

int32_t DrawnSection::SectionTextAscent() const
{
    const int32_t ascent = ToInt32(myMeasurer->TextAscent(Style()));
    return Superscript || Subscript ? ascent + kRaisedExtra : ascent;
}

double DrawnSection::ExactWidth() const
{
    if (!myWidth)
        myWidth = myMeasurer->Width(Style(), mySectionText);
    return *myWidth;
}

double DrawnSection::ExactWidthOf(QStringView part) const
{
    return myMeasurer->Width(Style(), part);
}

int32_t DrawnSection::SectionWidth() const
{
    return ToInt32(ExactWidth());
}

int32_t DrawnSection::SectionLineOffset(int32_t lineAscent) const
{
    if (Superscript)
        return ToInt32(myMeasurer->TextAscent(Style())) - lineAscent;
    if (Subscript)
        return ToInt32(myMeasurer->TextAscent(Style())) / 4;
    return 0;
}
