#include "util/General.h"
#include "util/Val.h"

#include <QColor>
#include <QDateTime>
#include <QSet>
#include <cmath>
#include <limits>

namespace General {

namespace {
const QString kLetters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");

// Base-36 digit of one character, ASCII only (either case); -1 for anything else.
int base36Digit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'z')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'Z')
        return u - u'A' + 10;
    return -1;
}

int colorComponent(QStringView text, qsizetype start)
{
    // A pair is read the way every number from text is read: leading hexadecimal digits. Built
    // on the stack, since every styled run read carries a colour.
    char number[4] = { '&', 'h', 0, 0 };
    qsizetype length = 2;
    for (qsizetype i = start; i < start + 2 && i < text.size() && text[i].unicode() <= 0x7F; ++i)
        number[length++] = static_cast<char>(text[i].unicode());
    const int value = ValInt32(QByteArrayView(number, length));
    return qBound(0, value, 255);
}
} // namespace

QString booleanToString(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

QString NumberToLetter(int32_t n)
{
    if (n >= 1 && n <= 26)
        return kLetters.at(n - 1);
    if (n >= 27 && n <= 702)
        return QString(kLetters.at((n - 1) / 26 - 1)) + kLetters.at((n - 1) % 26);
    return QString();
}

int32_t InStrLast(const QString& source, const QString& find)
{
    if (find.isEmpty())
        return 0;
    qsizetype last = -1;
    qsizetype from = 0;
    for (;;) {
        const qsizetype found = source.indexOf(find, from, Qt::CaseInsensitive);
        if (found < 0)
            break;
        last = found;
        from = found + find.size();
    }
    return static_cast<int32_t>(last + 1);
}

double GMTOffsetFromSeconds(int32_t offsetSeconds)
{
    // Both divisions truncate toward zero, so the minutes carry the sign of the offset.
    const int32_t hours = offsetSeconds / 3600;
    const int32_t minutes = (offsetSeconds / 60) % 60;
    return (100.0 * hours + minutes) / 100.0;
}

double GetGMTOffset()
{
    return GMTOffsetFromSeconds(QDateTime::currentDateTime().offsetFromUtc());
}

QString Base10To36(uint64_t n)
{
    // Plain integer division: exact for every 64-bit value, where a place value in 64 bits
    // would overflow for the largest ones.
    QString digits;
    do {
        digits.prepend(Base36Str(n % 36));
        n /= 36;
    } while (n > 0);
    return digits;
}

QString Base36Str(uint64_t digitValue)
{
    if (digitValue < 10)
        return QString(QChar(static_cast<char16_t>(u'0' + digitValue)));
    if (digitValue < 36)
        return QString(QChar(static_cast<char16_t>(digitValue + 87)));
    return QString();
}

uint64_t Base36Val(const QString& text)
{
    if (text.isEmpty())
        return 0;
    const int digit = base36Digit(text.at(0));
    return digit < 0 ? 0 : static_cast<uint64_t>(digit);
}

QString Base36To10(const QString& text)
{
    constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
    uint64_t sum = 0;
    for (const QChar c : text) {
        const int found = base36Digit(c);
        const uint64_t digit = found < 0 ? 0 : static_cast<uint64_t>(found);
        if (sum > (kMax - digit) / 36) {
            sum = kMax; // a typed identifier that no server can hold: saturate, never wrap
            continue;
        }
        sum = sum * 36 + digit;
    }
    return QString::number(sum);
}

bool colorsEqual(const QColor& a, const QColor& b)
{
    return a.red() == b.red() && a.green() == b.green() && a.blue() == b.blue();
}

QString colorToString(const QColor& color)
{
    return HexPad(QString::number(color.red(), 16).toUpper(), 2)
        + HexPad(QString::number(color.green(), 16).toUpper(), 2)
        + HexPad(QString::number(color.blue(), 16).toUpper(), 2);
}

QColor StringToColor(QStringView text)
{
    return QColor(colorComponent(text, 0), colorComponent(text, 2), colorComponent(text, 4));
}

QString HexPad(const QString& text, int32_t width)
{
    if (text.size() >= width)
        return text;
    return QString(width - text.size(), QLatin1Char('0')) + text;
}

void RemoveDuplicates(QStringList& list)
{
    // Case folding is the same comparison as a case-insensitive compare, in one set lookup.
    QSet<QString> seen;
    QStringList kept;
    kept.reserve(list.size());
    for (const QString& text : std::as_const(list)) {
        const QString folded = text.toCaseFolded();
        if (seen.contains(folded))
            continue;
        seen.insert(folded);
        kept.append(text);
    }
    list = kept;
}

double StandardDeviation(const QList<double>& values)
{
    if (values.isEmpty())
        return std::numeric_limits<double>::quiet_NaN();
    const double n = static_cast<double>(values.size());
    double sum = 0;
    for (const double v : values)
        sum += v;
    const double mean = sum / n;
    double squares = 0;
    for (const double v : values)
        squares += (v - mean) * (v - mean);
    return std::sqrt(squares / n);
}

int32_t ConvertTextSize(int32_t size, int32_t /*direction*/)
{
    return size;
}

QString MyCStr(double x)
{
    if (std::isnan(x))
        return QStringLiteral("NaN");
    if (std::isinf(x))
        return x < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (x == std::floor(x)) {
        if (x == 0)
            return QStringLiteral("0"); // also for -0: no sign on zero
        return QString::number(x, 'f', 0);
    }
    QString text = QString::number(x, 'f', 10);
    // Drop trailing zeros but keep one decimal.
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char('0') && text.at(end - 2) != QLatin1Char('.'))
        --end;
    text.truncate(end);
    // A tiny number that rounds to zero is shown without a sign.
    if (text == QLatin1String("-0.0"))
        return QStringLiteral("0.0");
    return text;
}

} // namespace General
