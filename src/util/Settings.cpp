#include "util/Settings.h"

#include "util/SettingsFileText.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QtDebug>
#include <algorithm>
#include <cmath>

namespace {

// A setting's value as its source gives it, and which source that is, for the warning.
struct GivenValue
{
    QString text;
    // The environment variable's name, or the key and the settings file's path.
    QString source;
};

// The key's value read whole from the file it comes from. QSettings says what it read, not from
// which of its files: it looks in the user's file for the program, then in the user's file for the
// organisation, then in the system's two; each is asked alone here, in that order.
std::optional<QString> WholeValueInItsFile(const QString& key)
{
    for (const QSettings::Scope scope : { QSettings::UserScope, QSettings::SystemScope }) {
        for (const QString& application : { QStringLiteral("Pellidor"), QString() }) {
            QSettings one(QSettings::NativeFormat, scope, QStringLiteral("Pellidor"), application);
            one.setFallbacksEnabled(false);
            if (!one.contains(key))
                continue;
            QFile file(one.fileName());
            if (!file.open(QIODevice::ReadOnly))
                return std::nullopt;
            return SettingsFileText::WholeValue(file.readAll(), key);
        }
    }
    return std::nullopt;
}

// The setting's value when the environment or the settings file gives one.
std::optional<GivenValue> Given(const char* environmentName, const QString& settingsKey)
{
    if (environmentName != nullptr && qEnvironmentVariableIsSet(environmentName))
        return GivenValue { qEnvironmentVariable(environmentName), QString::fromLatin1(environmentName) };
    QSettings settings(QStringLiteral("Pellidor"), QStringLiteral("Pellidor"));
    if (!settings.contains(settingsKey))
        return std::nullopt;
    const QVariant value = settings.value(settingsKey);
    QString text = value.toString();
    // Qt's INI format reads a comma outside quotes as a list's ("a, b" is the items a and b), and
    // a list reads as no text at all; a value is read whole, its commas with it.
    if (value.typeId() == QMetaType::QStringList || value.typeId() == QMetaType::QVariantList) {
        const std::optional<QString> whole = WholeValueInItsFile(settingsKey);
        // A file of the system's further configuration folders, which QSettings also reads, is
        // none of the four: its items are joined as Qt writes a list.
        text = whole ? *whole : value.toStringList().join(QStringLiteral(", "));
    }
    return GivenValue { text, QStringLiteral("%1 in %2").arg(settingsKey, settings.fileName()) };
}

// The values that could not be read and were told, each with its source.
struct ToldValues
{
    QMutex mutex;
    QSet<QString> values;
};

ToldValues& Told()
{
    static ToldValues told;
    return told;
}

// Says in the log that the value could not be read and the default is taken: once for each
// setting and value, however often the program reads it (the session port at every connection).
void TellDefaultTaken(const GivenValue& given, const QString& expected, const QString& defaultTaken)
{
    {
        ToldValues& told = Told();
        QMutexLocker lock(&told.mutex);
        const QString key = given.source + QLatin1Char('\n') + given.text;
        if (told.values.contains(key))
            return;
        told.values.insert(key);
    }
    qWarning().noquote() << QStringLiteral(
        "Brelvox Pellidor: the setting %1 is \"%2\", which is no %3; its default, %4, is used.")
                                .arg(given.source, given.text, expected, defaultTaken);
}

// Whether the text is written in decimal digits alone: a setting's number is read whole or not at
// all, so that "50070abc", " 4000" or "+1" is no number rather than the digits it begins with.
bool AllDigits(const QString& text)
{
    return !text.isEmpty()
        && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

std::optional<quint16> ReadPort(const QString& text)
{
    if (!AllDigits(text))
        return std::nullopt;
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok);
    if (!ok || value < 1 || value > 65535)
        return std::nullopt;
    return static_cast<quint16>(value);
}

} // namespace

namespace Settings {

QString Value(const char* environmentName, const QString& settingsKey, const QString& defaultValue)
{
    const std::optional<GivenValue> given = Given(environmentName, settingsKey);
    return given ? given->text : defaultValue;
}

quint16 Port(const char* environmentName, const QString& settingsKey, quint16 defaultPort)
{
    const std::optional<GivenValue> given = Given(environmentName, settingsKey);
    if (!given)
        return defaultPort;
    if (const std::optional<quint16> port = ReadPort(given->text))
        return *port;
    TellDefaultTaken(*given, QStringLiteral("port (a whole number from 1 to 65535 in decimal digits alone)"),
        QString::number(defaultPort));
    return defaultPort;
}

std::optional<std::chrono::milliseconds> ReadSeconds(const QString& text)
{
    // Decimal digits with a fraction or an exponent ("0.25", "1e3"), nothing before or after them.
    static const QRegularExpression decimal(QRegularExpression::anchoredPattern(
        QStringLiteral("([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?")));
    bool ok = decimal.match(text).hasMatch();
    const double seconds = ok ? text.toDouble(&ok) : 0;
    if (!ok || !std::isfinite(seconds) || seconds <= 0)
        return std::nullopt;
    constexpr double kMostSeconds = 24 * 60 * 60;
    const double milliseconds = std::ceil(std::min(seconds, kMostSeconds) * 1000);
    return std::chrono::milliseconds(static_cast<int64_t>(milliseconds));
}

std::chrono::milliseconds Duration(
    const char* environmentName, const QString& settingsKey, std::chrono::milliseconds defaultDuration)
{
    const std::optional<GivenValue> given = Given(environmentName, settingsKey);
    if (!given)
        return defaultDuration;
    if (const std::optional<std::chrono::milliseconds> duration = ReadSeconds(given->text))
        return *duration;
    TellDefaultTaken(*given, QStringLiteral("time in seconds (a positive decimal number alone)"),
        QStringLiteral("%1 s").arg(double(defaultDuration.count()) / 1000));
    return defaultDuration;
}

std::chrono::milliseconds Duration(const char* environmentName, const QString& settingsKey,
    std::chrono::milliseconds defaultDuration, std::chrono::milliseconds least,
    std::chrono::milliseconds most)
{
    return std::clamp(Duration(environmentName, settingsKey, defaultDuration), least, most);
}

std::optional<QString> ReadIPv4Address(const QString& text)
{
    static const QRegularExpression dotted(QRegularExpression::anchoredPattern(
        QStringLiteral("([0-9]{1,3})\\.([0-9]{1,3})\\.([0-9]{1,3})\\.([0-9]{1,3})")));
    const QRegularExpressionMatch match = dotted.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    QStringList numbers;
    for (int i = 1; i <= 4; ++i) {
        const uint number = match.capturedView(i).toUInt();
        if (number > 255)
            return std::nullopt;
        numbers.append(QString::number(number));
    }
    return numbers.join(QLatin1Char('.'));
}

QString IPv4Address(const char* environmentName, const QString& settingsKey, const QString& defaultAddress)
{
    const std::optional<GivenValue> given = Given(environmentName, settingsKey);
    if (!given)
        return defaultAddress;
    if (const std::optional<QString> address = ReadIPv4Address(given->text))
        return *address;
    TellDefaultTaken(*given,
        QStringLiteral("IPv4 address (four decimal numbers from 0 to 255 joined by dots)"), defaultAddress);
    return defaultAddress;
}

void ForgetToldForTesting()
{
    ToldValues& told = Told();
    QMutexLocker lock(&told.mutex);
    told.values.clear();
}

} // namespace Settings
