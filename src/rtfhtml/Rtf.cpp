/*
 * Cuts RTF text into labels, commands and skipped groups by shortening the caller's QStringView.
 * No state is kept between calls other than that view, so the calls must follow the order of the
 * text. The caller takes a backslash or an opening brace off the front itself and then hands over
 * the rest. RtfIgnoreGroup uses RtfParseCommand to step over whatever a backslash introduces.
 */
#include "rtfhtml/Rtf.h"

#include "util/Val.h"

#include <algorithm>

namespace Rtf {

bool RtfIsAlpha(QChar character)
{
    const char16_t c = character.unicode();
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool RtfIsNumeric(QChar character)
{
    const char16_t c = character.unicode();
    return (c >= u'0' && c <= u'9') || c == u'-';
}

QString RtfParseLabel(QStringView& text)
{
    qsizetype length = 0;
    while (length < text.size()) {
        const QChar c = text.at(length);
        if (c == u';' || c == u'\\' || c == u'{' || c == u'}')
            break;
        ++length;
    }
    const QString label = text.first(length).toString();
    text = text.sliced(length);
    if (!text.isEmpty() && text.front() == u';')
        text = text.sliced(1);
    return label;
}

void RtfParseCommand(QStringView& text, QString& command, int32_t& parameter)
{
    command.clear();
    if (text.isEmpty()) {
        parameter = 1;
        return;
    }
    const QChar first = text.front();
    text = text.sliced(1);
    if (first == u'\'') {
        command = first;
        // A text cut off after the quote has fewer than two characters left, and first() and
        // sliced() must not be asked for more than the view holds.
        const qsizetype digits = std::min<qsizetype>(2, text.size());
        parameter = ValInt32(QStringLiteral("&h") + text.first(digits).toString());
        text = text.sliced(digits);
        return;
    }
    if (!RtfIsAlpha(first)) {
        command = first;
        return;
    }
    // The first letter is already taken, so this counts the ones after it. For "fs24 x" the
    // command becomes "fs", the parameter 24, and "x" remains.
    qsizetype letters = 0;
    while (letters < text.size() && RtfIsAlpha(text.at(letters)))
        ++letters;
    command = first + text.first(letters).toString();
    text = text.sliced(letters);
    // A minus sign may stand anywhere among the digits; only the leading number counts.
    qsizetype numberLength = 0;
    while (numberLength < text.size() && RtfIsNumeric(text.at(numberLength)))
        ++numberLength;
    parameter = numberLength == 0 ? 1 : ValInt32(text.first(numberLength));
    text = text.sliced(numberLength);
    // One blank is the delimiter of the word; a second one belongs to the text that follows.
    if (!text.isEmpty() && text.front() == u' ')
        text = text.sliced(1);
}

void RtfIgnoreGroup(QStringView& text)
{
    int64_t depth = 1;
    while (!text.isEmpty()) {
        const QChar c = text.front();
        text = text.sliced(1);
        if (c == u'{') {
            ++depth;
        } else if (c == u'}') {
            if (--depth == 0)
                return;
        } else if (c == u'\\') {
            QString command;
            int32_t parameter = 0;
            // This also consumes the character of an escape, so the brace of "\}" never reaches
            // the depth count. After "\bin3 }}}x" only "x" is left.
            RtfParseCommand(text, command, parameter);
            // Binary data may hold anything, braces included. A negative count skips nothing.
            if (command.compare(u"bin", Qt::CaseInsensitive) == 0 && parameter > 0)
                text = text.sliced(std::min<qsizetype>(parameter, text.size()));
        }
    }
}

} // namespace Rtf
