#include "util/Settings.h"

#include <QRegularExpression>
#include <QSettings>
#include <algorithm>
#include <cmath>

namespace {

// Whether the text is written in decimal digits alone: a setting's number is read whole or not at
// all, so that "50070abc", " 4000" or "+1" is no number rather than the digits it begins with.
bool AllDigits(const QString& text)
{
    return !text.isEmpty()
        && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

namespace Settings {

QString Value(const char* environmentName, const QString& settingsKey, const QString& defaultValue)
{
    if (environmentName != nullptr && qEnvironmentVariableIsSet(environmentName))
        return qEnvironmentVariable(environmentName);
    QSettings settings(QStringLiteral("Pellidor"), QStringLiteral("Pellidor"));
    return settings.value(settingsKey, defaultValue).toString();
}

quint16 Port(const char* environmentName, const QString& settingsKey, quint16 defaultPort)
{
    const QString text = Value(environmentName, settingsKey, QString::number(defaultPort));
    if (!AllDigits(text))
        return defaultPort;
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok);
    if (!ok || value < 1 || value > 65535)
        return defaultPort;
    return static_cast<quint16>(value);
}

std::chrono::milliseconds Duration(
    const char* environmentName, const QString& settingsKey, std::chrono::milliseconds defaultDuration)
{
    const QString text = Value(environmentName, settingsKey, QString());
    // Decimal digits with a fraction or an exponent ("0.25", "1e3"), nothing before or after them.
    const QRegularExpression decimal(QRegularExpression::anchoredPattern(
        QStringLiteral("([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?")));
    bool ok = decimal.match(text).hasMatch();
    const double seconds = ok ? text.toDouble(&ok) : 0;
    if (!ok || !std::isfinite(seconds) || seconds <= 0)
        return defaultDuration;
    constexpr double kMostSeconds = 24 * 60 * 60;
    const double milliseconds = std::ceil(std::min(seconds, kMostSeconds) * 1000);
    return std::chrono::milliseconds(static_cast<int64_t>(milliseconds));
}

std::chrono::milliseconds Duration(const char* environmentName, const QString& settingsKey,
    std::chrono::milliseconds defaultDuration, std::chrono::milliseconds least,
    std::chrono::milliseconds most)
{
    return std::clamp(Duration(environmentName, settingsKey, defaultDuration), least, most);
}

} // namespace Settings
