#include "styledtext/LineEnds.h"

namespace {

// Whether every line end of the text is already CR LF.
bool onlyCrLf(const QString& text)
{
    const QChar* const c = text.constData();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        if (c[i] == QLatin1Char('\r')) {
            if (i + 1 == size || c[i + 1] != QLatin1Char('\n'))
                return false;
            ++i;
        } else if (c[i] == QLatin1Char('\n')) {
            return false;
        }
    }
    return true;
}

QString withLineEnds(const QString& text, QStringView lineEnd)
{
    const bool toCrLf = lineEnd == u"\r\n";
    if (!text.contains(QLatin1Char('\r')) && (!toCrLf || !text.contains(QLatin1Char('\n'))))
        return text;
    // Runs keep CR LF, so most texts that reach here are in that shape already: they are kept
    // as they are, without a copy.
    if (toCrLf && onlyCrLf(text))
        return text;
    QString result;
    result.reserve(text.size() + text.size() / 8);
    const QChar* const begin = text.constData();
    const qsizetype size = text.size();
    // The text between line ends goes over in one piece: every styled run read from a record
    // passes through here.
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = begin[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        result.append(begin + lineStart, i - lineStart);
        result.append(lineEnd);
        if (c == QLatin1Char('\r') && i + 1 < size && begin[i + 1] == QLatin1Char('\n'))
            ++i;
        lineStart = i + 1;
    }
    result.append(begin + lineStart, size - lineStart);
    return result;
}

} // namespace

namespace LineEnds {

QString ToCrLf(const QString& text)
{
    return withLineEnds(text, u"\r\n");
}

QString ToLf(const QString& text)
{
    return withLineEnds(text, u"\n");
}

} // namespace LineEnds
