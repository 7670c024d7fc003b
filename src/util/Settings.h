#pragma once

#include <QString>
#include <chrono>
#include <optional>

// Values the program shares with its peers or its operator (the cipher key, ports, the quiz host,
// support addresses). Each is read from an environment variable when that is set, else from the
// program's settings file (QSettings, organisation and application "Pellidor"), else it takes the
// default given by the caller. Nothing of this kind is scattered as a literal through the code.
//
// A number or an address is read whole, as its source gives it: nothing before or after it is
// skipped. The settings file is Qt's INI format, whose reading drops the blanks around a value
// that is not in quotes (`Port= 4000` is "4000", `Port=" 4000"` is " 4000"); an environment
// variable's value is taken as it stands. A value that is set but cannot be read takes the
// default, and a warning in the log says so once: the setting, its value and the default taken.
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
// A text read as Duration reads a setting's: the time, up to a day; nothing when the text is no
// positive number of seconds alone. For the tools that take a time as the program does.
std::optional<std::chrono::milliseconds> ReadSeconds(const QString& text);

// An IPv4 address written as four decimal numbers from 0 to 255 joined by dots, nothing else:
// "127.0.0.1", and "010.0.0.1" is 10.0.0.1 ("bogus", "127.0.0.1x", " 127.0.0.1", "127.1", "::1"
// and "" take the default). The address in its usual form ("127.0.0.1").
QString IPv4Address(const char* environmentName, const QString& settingsKey, const QString& defaultAddress);
// A text read as IPv4Address reads a setting's: the address in its usual form, or nothing.
std::optional<QString> ReadIPv4Address(const QString& text);

// Forgets which values that could not be read were told, so that a test sees them told again.
void ForgetToldForTesting();

} // namespace Settings
