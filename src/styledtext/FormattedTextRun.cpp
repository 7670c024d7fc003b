/*
 * Converts one stretch of styled text to and from StyleRun field by field, copies it and compares
 * it. A trip through StyleRun and back resets superscript, subscript and strike-through to false.
 */
#include "styledtext/FormattedTextRun.h"

#include "platform/RuntimeException.h"
#include "styledtext/StyleRun.h"
#include "util/General.h"
#include "util/Val.h"

#include <cstdlib>

// Overrides the header's initial size of 12, so a Mac gets 13; the text constructor delegates here
// for the same reason.
FormattedTextRun::FormattedTextRun()
    : TextSize(DefaultTextSize())
{ }

FormattedTextRun::FormattedTextRun(const QString& text)
    : FormattedTextRun()
{
    Text = text;
}

FormattedTextRun::FormattedTextRun(const StyleRun& run)
    : Text(run.Text)
    , Bold(run.Bold)
    , Italic(run.Italic)
    , Underline(run.Underline)
    , TextFont(run.Font)
    , TextSize(ToInt32(run.Size))
    , TextColor(run.TextColor)
{ }

int32_t FormattedTextRun::DefaultTextSize()
{
    return General::IsMacOSX ? 13 : 12;
}

std::shared_ptr<FormattedTextRun> FormattedTextRun::MakeCopy() const
{
    // QString shares its characters until one side changes, so copying a long text stays cheap.
    return std::make_shared<FormattedTextRun>(*this);
}

StyleRun FormattedTextRun::ToStyleRun() const
{
    StyleRun run;
    run.Text = Text;
    run.Bold = Bold;
    run.Italic = Italic;
    run.Underline = Underline;
    run.Font = TextFont;
    run.Size = static_cast<float>(TextSize);
    run.TextColor = TextColor;
    return run;
}

bool FormattedTextRun::IsEqual(const std::shared_ptr<FormattedTextRun>& other) const
{
    if (!other)
        throw NilObjectException(QStringLiteral("FormattedTextRun.IsEqual: other is nil."));
    const FormattedTextRun& o = *other;
    // Sizes are compared in 64 bits so that sizes far apart at the Int32 limits cannot wrap.
    const int64_t sizeDifference = static_cast<int64_t>(TextSize) - static_cast<int64_t>(o.TextSize);
    // The flags come first, so a mismatch there skips the text comparison. The size tolerance
    // makes this equality non-transitive: 12 matches 13 and 13 matches 14, but 12 and 14 differ by
    // 2, so it cannot serve as a key for grouping runs.
    return Bold == o.Bold && Italic == o.Italic && Underline == o.Underline
        && StrikeThrough == o.StrikeThrough && Subscript == o.Subscript && Superscript == o.Superscript
        && Text.compare(o.Text, Qt::CaseInsensitive) == 0 && General::colorsEqual(TextColor, o.TextColor)
        && TextFont.compare(o.TextFont, Qt::CaseInsensitive) == 0 && std::llabs(sizeDifference) <= 1;
}
