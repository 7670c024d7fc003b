/*
 * Picks the reader by kind: plain text and XML go straight to the constructor, while RTF and HTML
 * fill an initially empty FormattedText.
 */
#include "rtfhtml/FormattedTextForms.h"

#include "styledtext/FormattedText.h"

FormattedText FormattedTextForms::Read(const QString& text, int32_t kind)
{
    FormattedText read;
    switch (kind) {
    case FormattedText::kPlainText:
    case FormattedText::kXML:
        return FormattedText(text, kind);
    case FormattedText::kRTF:
        LoadFromRTF(read, text);
        break;
    case FormattedText::kHTML:
        LoadFromHTML(read, text);
        break;
    default:
        break;
    }
    return read;
}
