#include "util/NumberText.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace General {

namespace {

// Below 2^53 every whole double is exact as a 64-bit integer and prints as plain digits.
constexpr double kLargestPlainWhole = 9007199254740992.0;

} // namespace

QString Str(int32_t value)
{
    return QString::number(value);
}

QString Str(int64_t value)
{
    return QString::number(static_cast<qlonglong>(value));
}

QString Str(double value)
{
    // An infinity (a text number too large for a double, read and scaled) goes out as a number too
    // large again, which Val reads back as the same infinity: "inf" would read back as 0.
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("1e999") : QStringLiteral("-1e999");
    if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < kLargestPlainWhole)
        return QString::number(static_cast<qlonglong>(value)); // also turns -0 into "0"
    // QString::number always uses the C locale, never the default QLocale.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString FormatWhole(double value)
{
    if (std::isnan(value))
        return QStringLiteral("0");
    const double rounded = std::round(value);
    if (rounded >= 9223372036854775807.0)
        return QString::number(std::numeric_limits<qlonglong>::max());
    if (rounded <= -9223372036854775808.0)
        return QString::number(std::numeric_limits<qlonglong>::min());
    return QString::number(static_cast<qlonglong>(rounded));
}

} // namespace General
