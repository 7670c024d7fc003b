#include "util/Val.h"

#include "util/Characters.h"

#include <QByteArray>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Works on Latin-1/ASCII bytes; anything outside ASCII simply ends the number.
double valOfAscii(const char* begin, const char* end)
{
    const char* p = begin;
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;

    if (end - p >= 2 && p[0] == '&' && (p[1] == 'h' || p[1] == 'H')) {
        p += 2;
        double value = 0;
        for (; p < end; ++p) {
            const int digit = Characters::HexDigitValue(*p);
            if (digit < 0)
                break;
            value = value * 16 + digit; // grows toward infinity, never wraps
        }
        return value;
    }

    // Find the extent of [sign] digits [. digits] [e [sign] digits].
    const char* start = p;
    const char* q = p;
    if (q < end && (*q == '+' || *q == '-'))
        ++q;
    const char* mantissaStart = q;
    while (q < end && isDigit(*q))
        ++q;
    bool sawDigits = q > mantissaStart;
    if (q < end && *q == '.') {
        const char* fractionStart = ++q;
        while (q < end && isDigit(*q))
            ++q;
        sawDigits = sawDigits || q > fractionStart;
    }
    if (!sawDigits)
        return 0;
    if (q < end && (*q == 'e' || *q == 'E')) {
        const char* e = q + 1;
        if (e < end && (*e == '+' || *e == '-'))
            ++e;
        if (e < end && isDigit(*e)) {
            while (e < end && isDigit(*e))
                ++e;
            q = e;
        }
    }

    const bool negative = *start == '-';
    const char* numberStart = (*start == '+' || *start == '-') ? start + 1 : start;
    double value = 0;
    // Whole numbers of up to 15 digits, nearly every number read, are exact in a double: summed
    // directly, they give what the general conversion gives, at a fraction of its cost.
    if (q - mantissaStart <= 15 && std::all_of(mantissaStart, q, isDigit)) {
        for (const char* d = mantissaStart; d < q; ++d)
            value = value * 10 + (*d - '0');
        return negative ? -value : value;
    }
    const auto result = std::from_chars(numberStart, q, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone: decide between overflow and underflow ourselves.
        bool overflow = true;
        const char* e = numberStart;
        while (e < q && *e != 'e' && *e != 'E')
            ++e;
        if (e < q && e + 1 < q && e[1] == '-')
            overflow = false;
        value = overflow ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (result.ec != std::errc()) {
        // "." alone or similar: from_chars refuses what our scan accepted only when nothing
        // numeric is there.
        return 0;
    }
    return negative ? -value : value;
}

} // namespace

double Val(QByteArrayView text)
{
    return valOfAscii(text.data(), text.data() + text.size());
}

double Val(QStringView text)
{
    // Only ASCII characters can belong to a number; the first other character ends it.
    qsizetype asciiLength = 0;
    while (asciiLength < text.size() && text[asciiLength].unicode() <= 0x7F)
        ++asciiLength;
    // The short texts that hold nearly every number read (a size in each styled run, a field of
    // a record) go through the stack rather than the heap.
    char shortText[64];
    QByteArray longText;
    char* ascii = shortText;
    if (asciiLength > qsizetype(sizeof shortText)) {
        longText.resize(asciiLength);
        ascii = longText.data();
    }
    for (qsizetype i = 0; i < asciiLength; ++i)
        ascii[i] = static_cast<char>(text[i].unicode());
    return valOfAscii(ascii, ascii + asciiLength);
}

int32_t ToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    const double truncated = std::trunc(value);
    if (truncated >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (truncated <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(truncated);
}

int32_t ValInt32(QStringView text)
{
    return ToInt32(Val(text));
}
int32_t ValInt32(QByteArrayView text)
{
    // Nearly every number read from a record is a plain decimal integer of a few digits: read
    // that directly, the same value the general reading gives. Anything else (spaces, a sign
    // other than a leading minus, a fraction, an exponent, hexadecimal, ten digits or more) takes
    // the general way.
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool negative = p < end && *p == '-';
    if (negative)
        ++p;
    if (p < end && end - p <= 9) {
        int32_t value = 0;
        const char* q = p;
        for (; q < end && isDigit(*q); ++q)
            value = value * 10 + (*q - '0');
        if (q == end)
            return negative ? -value : value;
    }
    return ToInt32(Val(text));
}
