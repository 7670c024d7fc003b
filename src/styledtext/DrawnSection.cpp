#include "styledtext/DrawnSection.h"

#include "styledtext/FontTextMeasurer.h"
#include "styledtext/FormattedTextRun.h"
#include "styledtext/UnfoundCharacters.h"
#include "util/Val.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QPointF>
#include <optional>

namespace {

// Superscript and subscript are drawn at three quarters of the size and take this much more room.
constexpr int32_t kRaisedExtra = 4;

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
    if (!UnfoundCharacters::AnyIn(mySectionText)) {
        g.drawText(origin, mySectionText);
        return;
    }
    const QFont merged = g.font();
    const QPaintDevice* device = g.device();
    const TextStyle style = Style();
    // Keeps the font without merging loaded for every script while its stretches are drawn.
    std::optional<QFontMetricsF> unmerged;
    double left = origin.x();
    UnfoundCharacters::ForEachStretch(mySectionText, [&](QStringView stretch, bool unfound) {
        const QString text = stretch.toString();
        if (unfound && !unmerged)
            unmerged = FontTextMeasurer::UnmergedMetrics(style, device);
        g.setFont(
            unfound ? FontTextMeasurer::UnmergedFontFor(style, device ? device->logicalDpiY() : 0) : merged);
        g.drawText(QPointF(left, origin.y()), text);
        left += myMeasurer->Width(style, text);
    });
    g.setFont(merged);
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
