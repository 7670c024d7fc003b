/*
 * Converts UTF-16 text to code points and moves through it by whole characters. The conversions
 * append to a vector the caller owns, and CodePoints is the same work on a fresh one. Positions
 * and lengths are in UTF-16 units throughout, while step counts are in code points.
 */
#include "util/Characters.h"

namespace Characters {

std::vector<char32_t> CodePoints(QStringView text)
{
    std::vector<char32_t> points;
    // Enough in every case, since a text never has more points than units.
    points.reserve(static_cast<size_t>(text.size()));
    AppendCodePoints(text, points);
    return points;
}

void AppendCodePoints(QStringView text, std::vector<char32_t>& points)
{
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        // The units D83D DE00 become the single point 1F600; a high surrogate at the very end is
        // pushed alone.
        if (c.isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate()) {
            points.push_back(QChar::surrogateToUcs4(c, text.at(i + 1)));
            ++i;
        } else {
            points.push_back(c.unicode());
        }
    }
}

void AppendUpperCodePoints(QStringView text, std::vector<char32_t>& points)
{
    const qsizetype size = text.size();
    const char16_t* units = text.utf16();
    qsizetype ascii = 0;
    while (ascii < size && units[ascii] < 0x80)
        ++ascii;
    // One unit outside ASCII sends the whole text through toUpper, not just the rest.
    if (ascii < size) {
        AppendCodePoints(text.toString().toUpper(), points);
        return;
    }
    points.reserve(points.size() + static_cast<size_t>(size));
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = units[i];
        points.push_back(c >= u'a' && c <= u'z' ? char32_t(c - (u'a' - u'A')) : char32_t(c));
    }
}

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

char32_t CodePointAt(QStringView text, qsizetype at, qsizetype& length)
{
    // The position must lie inside the text, below its size.
    const QChar unit = text.at(at);
    if (unit.isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate()) {
        length = 2;
        return QChar::surrogateToUcs4(unit, text.at(at + 1));
    }
    length = 1;
    return unit.unicode();
}

qsizetype StepBack(QStringView text, qsizetype at, int count)
{
    while (count-- > 0 && at > 0) {
        --at;
        // From 3 in "a" plus a surrogate pair, one step lands on 1, not 2.
        if (at > 0 && text.at(at).isLowSurrogate() && text.at(at - 1).isHighSurrogate())
            --at;
    }
    return at;
}

qsizetype StepForward(QStringView text, qsizetype at, int count)
{
    while (count-- > 0 && at < text.size()) {
        if (text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate())
            ++at;
        ++at;
    }
    return at;
}

QString WithoutLineEnds(QString text)
{
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}

} // namespace Characters
