#include "util/Settings.h"

#include "util/Val.h"

#include <QSettings>
#include <algorithm>
#include <cmath>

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
    const double value = Val(QStringView(text));
    if (value >= 1 && value <= 65535 && value == static_cast<double>(ToInt32(value)))
        return static_cast<quint16>(value);
    return defaultPort;
}

std::chrono::milliseconds Duration(
    const char* environmentName, const QString& settingsKey, std::chrono::milliseconds defaultDuration)
{
    const QString text = Value(environmentName, settingsKey, QString());
    const double seconds = Val(QStringView(text));
    if (!std::isfinite(seconds) || seconds <= 0)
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
