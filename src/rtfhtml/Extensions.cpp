/*
 * Both tests are stateless comparisons; IsWhitespace stops at the first other character, IsEOL
 * compares the whole view.
 */
#include "rtfhtml/Extensions.h"

namespace Extensions {

bool IsWhitespace(QStringView s)
{
    for (const QChar c : s) {
        if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n')
            return false;
    }
    return true;
}

bool IsEOL(QStringView s)
{
    return s == u"\r" || s == u"\n" || s == u"\r\n";
}

} // namespace Extensions
