#pragma once

#include <QString>
#include <memory>

class FormattedText;

// Styled texts travel in rows in their HTML form.
namespace StyledTextRows {

// Whether this build has the styled text's HTML writer.
bool HTMLAvailable();
// The HTML form of the styled text (FormattedText::ToHTML). UnsupportedFormatException when
// this build has no HTML writer.
QString ToHTML(FormattedText& text);
// A new styled text read from its HTML form (the styled text's constructor of kind HTML); the
// empty text gives a styled text without runs. Failures of the reader pass to the caller.
std::shared_ptr<FormattedText> FromHTML(const QString& html);

} // namespace StyledTextRows
