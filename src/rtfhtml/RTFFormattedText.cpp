// Reading RTF into a styled text: the RTF constructor kind of FormattedText.
#include "rtfhtml/RTFDoc.h"
#include "styledtext/FormattedText.h"
#include "styledtext/FormattedTextRun.h"
#include "util/General.h"

void FormattedText::LoadFromRTF(const QString& text)
{
    StyleRuns.clear();
    const RTFDoc doc(text);
    doc.ToFormattedText(*this);
    for (const auto& run : StyleRuns)
        run->TextSize = General::ConvertTextSize(run->TextSize, 0);
}
