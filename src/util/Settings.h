#pragma once

#include <QString>
#include <chrono>

// Values the program shares with its peers or its operator (the cipher key, ports, the quiz host,
// support addresses). Each is read from an environment variable when that is set, else from the
// program's settings file (QSettings, organisation and application "Pellidor"), else it takes the
// default given by the caller. Nothing of this kind is scattered as a literal through the code.
namespace Settings {

// The family's well-known port numbers: the defaults of the session port and discovery port
// settings.
inline constexpr quint16 kDefaultSessionPort = 3526;
inline constexpr quint16 kDefaultDiscoveryPort = 3526;

QString Value(const char* environmentName, const QString& settingsKey, const QString& defaultValue);

// A port number: the environment or settings value when it is a whole number from 1 to 65535
// written in decimal digits alone, the default otherwise ("50070abc", " 4000", "+1", "0x50" and
// "" take the default).
quint16 Port(const char* environmentName, const QString& settingsKey, quint16 defaultPort);

// A time given in seconds (fractions allowed), up to a day: the default when the value is not a
// positive number written in decimal digits, with a fraction or an exponent, and nothing else
// ("15s" and " 15" take the default).
std::chrono::milliseconds Duration(
    const char* environmentName, const QString& settingsKey, std::chrono::milliseconds defaultDuration);
// The same within bounds: a positive number of seconds outside least .. most takes the nearer of
// the two.
std::chrono::milliseconds Duration(const char* environmentName, const QString& settingsKey,
    std::chrono::milliseconds defaultDuration, std::chrono::milliseconds least,
    std::chrono::milliseconds most);

} // namespace Settings
