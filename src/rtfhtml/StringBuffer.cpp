/*
 * Stores text as one code point per element and turns it back into UTF-16 on request. Elements
 * added by SetLength carry a marker instead of a character: ToString, and Compare through it, pass
 * over them, while EndsWith treats them as a mismatch.
 */
#include "rtfhtml/StringBuffer.h"

#include "util/Characters.h"

#include <QChar>

void StringBuffer::Append(QStringView s)
{
    Characters::AppendCodePoints(s, chars);
}

void StringBuffer::SetLength(qsizetype n)
{
    // The bound comes before the cast, because a negative number turned into size_t would ask for
    // a huge buffer.
    chars.resize(static_cast<size_t>(qMax<qsizetype>(n, 0)), kNoCharacter);
}

QString StringBuffer::ToString() const
{
    QString text;
    text.reserve(static_cast<qsizetype>(chars.size()));
    for (const char32_t c : chars) {
        if (c == kNoCharacter)
            continue;
        if (QChar::requiresSurrogates(c)) {
            text.append(QChar(QChar::highSurrogate(c)));
            text.append(QChar(QChar::lowSurrogate(c)));
        } else {
            // A lone surrogate goes back as the same single unit it came as.
            text.append(QChar(static_cast<char16_t>(c)));
        }
    }
    return text;
}

StringBuffer& StringBuffer::operator=(QStringView s)
{
    chars.clear();
    Append(s);
    return *this;
}

bool StringBuffer::EndsWith(QStringView s) const
{
    // Both texts are walked from their ends, so only as many elements are read as s has.
    size_t have = chars.size();
    qsizetype at = s.size();
    while (at > 0) {
        char32_t wanted = s.at(at - 1).unicode();
        --at;
        // Going backwards, the low half of a pair comes first. It is joined with the high half
        // before it, since the buffer holds the pair as one element.
        if (QChar::isLowSurrogate(wanted) && at > 0 && s.at(at - 1).isHighSurrogate()) {
            wanted = QChar::surrogateToUcs4(s.at(at - 1).unicode(), static_cast<char16_t>(wanted));
            --at;
        }
        if (have == 0)
            return false;
        const char32_t c = chars[--have];
        // The marker is tested first so that it never reaches the case folding, which expects a
        // code point.
        if (c == kNoCharacter || QChar::toCaseFolded(c) != QChar::toCaseFolded(wanted))
            return false;
    }
    return true;
}

int StringBuffer::Compare(QStringView s) const
{
    return QStringView(ToString()).compare(s, Qt::CaseInsensitive) == 0 ? 0 : -1;
}
