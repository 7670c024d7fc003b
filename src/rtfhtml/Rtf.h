#pragma once

#include <QChar>
#include <QString>
#include <QStringView>
#include <cstdint>

// The small RTF tokenizer with which the writer's font and colour tables read the text of such a
// table back. Every routine that takes the text reads from its front and leaves the text just
// after what it read.
namespace Rtf {

// The characters up to a ";" (which is removed and is not part of the label) or up to a
// backslash or a brace (which stays in the text); line ends belong to the label.
QString RtfParseLabel(QStringView& text);

// Called just after a backslash. A control word is the letters (of either case) that follow it,
// with the digits and minus signs after them as its parameter (1 when there are none, the
// leading decimal number of them otherwise) and one blank after it removed. "'" reads the two
// characters after it as a hexadecimal byte. Any other character is a control symbol and leaves
// the parameter as it was. An empty text gives an empty command and the parameter 1.
void RtfParseCommand(QStringView& text, QString& command, int32_t& parameter);

// Called just after an opening brace: removes the group up to and including its matching
// closing brace, or the whole rest of an unclosed group. Escaped braces, hexadecimal escapes and
// the data of a "bin" word never count as braces.
void RtfIgnoreGroup(QStringView& text);

// One of the 52 ASCII letters.
bool RtfIsAlpha(QChar character);
// An ASCII digit or "-".
bool RtfIsNumeric(QChar character);

} // namespace Rtf
