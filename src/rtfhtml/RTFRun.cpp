/*
 * Keeps a copy of the formatting state a stretch of text began with, and looks up its font and
 * colour numbers only on conversion, so table entries read after the run still count.
 */
#include "rtfhtml/RTFRun.h"

#include "rtfhtml/RTFDoc.h"
#include "styledtext/FormattedTextRun.h"

RTFRun::RTFRun(const RTFAttributes& attributes)
    : Attr(attributes)
{ }

std::shared_ptr<FormattedTextRun> RTFRun::ToFormattedRun(const RTFDoc& doc) const
{
    auto run = std::make_shared<FormattedTextRun>();
    run->Text = Text;
    run->Bold = Attr.Bold;
    run->Italic = Attr.Italic;
    run->Underline = Attr.Underline;
    run->TextSize = Attr.TextSize;
    run->Subscript = Attr.Subscript;
    run->Superscript = Attr.Superscript;
    run->TextColor = doc.GetColor(Attr.ColorID);
    run->TextFont = doc.GetFont(Attr.FontID);
    return run;
}
