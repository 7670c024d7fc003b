#include "styledtext/LineEnds.h"

namespace {

QString withLineEnds(const QString& text, QStringView lineEnd)
{
    if (!text.contains(QLatin1Char('\r')) && (lineEnd == u"\n" || !text.contains(QLatin1Char('\n'))))
        return text;
    QString result;
    result.reserve(text.size() + text.size() / 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            result.append(lineEnd);
        } else if (c == QLatin1Char('\n')) {
            result.append(lineEnd);
        } else {
            result.append(c);
        }
    }
    return result;
}

}  // namespace

namespace LineEnds {

QString ToCrLf(const QString& text)
{
    return withLineEnds(text, u"\r\n");
}

QString ToLf(const QString& text)
{
    return withLineEnds(text, u"\n");
}

}  // namespace LineEnds
