#include "util/Settings.h"

#include <QDir>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

TEST(Settings, EnvironmentOverridesTheDefault)
{
    qunsetenv("PELLIDOR_TEST_SETTING");
    EXPECT_EQ(
        Settings::Value("PELLIDOR_TEST_SETTING", QStringLiteral("Test/Unset"), QStringLiteral("fallback")),
        QStringLiteral("fallback"));
    qputenv("PELLIDOR_TEST_SETTING", "from environment");
    EXPECT_EQ(
        Settings::Value("PELLIDOR_TEST_SETTING", QStringLiteral("Test/Unset"), QStringLiteral("fallback")),
        QStringLiteral("from environment"));
    qunsetenv("PELLIDOR_TEST_SETTING");
}

TEST(Settings, PortFallsBackOnNonsense)
{
    const struct
    {
        const char* text;
        quint16 expected;
    } cases[] = { { "4000", 4000 }, { "0", 3526 }, { "65536", 3526 }, { "-1", 3526 }, { "abc", 3526 },
        { "12.5", 3526 } };
    for (const auto& c : cases) {
        qputenv("PELLIDOR_TEST_PORT", c.text);
        EXPECT_EQ(Settings::Port("PELLIDOR_TEST_PORT", QStringLiteral("Test/Port"), 3526), c.expected)
            << c.text;
    }
    qunsetenv("PELLIDOR_TEST_PORT");
}

// A port is a whole number from 1 to 65535 written in digits alone, else the default: the digits a
// text begins with are no port, whatever follows them. The same rule for the program's two ports,
// from the environment and from the settings file.
TEST(Settings, APortIsTheWholeTextOrTheDefault)
{
    const struct
    {
        const char* text;
        quint16 expected;
    } cases[] = { { "50070", 50070 }, { "1", 1 }, { "65535", 65535 }, { "08080", 8080 }, { "50070abc", 3526 },
        { "4000 ", 3526 }, { " 4000", 3526 }, { "40 00", 3526 }, { "", 3526 }, { "0", 3526 },
        { "65536", 3526 }, { "4294967297", 3526 }, { "99999999999999999999", 3526 }, { "-4000", 3526 },
        { "+1", 3526 }, { "0x50", 3526 }, { "&h50", 3526 }, { "1e3", 3526 }, { "4000.0", 3526 },
        { "\xd9\xa4\xd9\xa0\xd9\xa0\xd9\xa0", 3526 } };
    const struct
    {
        const char* environment;
        const char* key;
    } settings[]
        = { { "PELLIDOR_SESSION_PORT", "Session/Port" }, { "PELLIDOR_DISCOVERY_PORT", "Discovery/Port" } };
    for (const auto& setting : settings) {
        const QString key = QString::fromLatin1(setting.key);
        for (const auto& c : cases) {
            qputenv(setting.environment, c.text);
            EXPECT_EQ(Settings::Port(setting.environment, key, 3526), c.expected)
                << setting.environment << "=\"" << c.text << '"';
        }
        qunsetenv(setting.environment);
        for (const auto& c : cases) {
            QSettings(QStringLiteral("Pellidor"), QStringLiteral("Pellidor"))
                .setValue(key, QString::fromUtf8(c.text));
            EXPECT_EQ(Settings::Port(setting.environment, key, 3526), c.expected)
                << setting.key << " = \"" << c.text << '"';
        }
        QSettings(QStringLiteral("Pellidor"), QStringLiteral("Pellidor")).remove(key);
    }
}

TEST(Settings, DurationsAreSecondsUpToADay)
{
    using std::chrono::milliseconds;
    const struct
    {
        const char* text;
        milliseconds expected;
    } cases[] = { { "15", milliseconds(15000) }, { "0.25", milliseconds(250) }, { "0.0001", milliseconds(1) },
        { "0", milliseconds(7000) }, { "-3", milliseconds(7000) }, { "soon", milliseconds(7000) },
        { "1e12", milliseconds(86400000) } };
    for (const auto& c : cases) {
        qputenv("PELLIDOR_TEST_SECONDS", c.text);
        EXPECT_EQ(
            Settings::Duration("PELLIDOR_TEST_SECONDS", QStringLiteral("Test/Seconds"), milliseconds(7000)),
            c.expected)
            << c.text;
    }
    qunsetenv("PELLIDOR_TEST_SECONDS");
}

// A time is read whole too: the number a text begins with is no time.
TEST(Settings, ADurationIsTheWholeTextOrTheDefault)
{
    using std::chrono::milliseconds;
    const struct
    {
        const char* text;
        milliseconds expected;
    } cases[] = { { "20", milliseconds(20000) }, { "1.5", milliseconds(1500) }, { ".5", milliseconds(500) },
        { "2.", milliseconds(2000) }, { "1e1", milliseconds(10000) }, { "15s", milliseconds(7000) },
        { "15 ", milliseconds(7000) }, { " 15", milliseconds(7000) }, { "", milliseconds(7000) },
        { "+15", milliseconds(7000) }, { "&h10", milliseconds(7000) }, { "0x10", milliseconds(7000) },
        { "inf", milliseconds(7000) }, { "nan", milliseconds(7000) }, { "1,5", milliseconds(7000) },
        { ".", milliseconds(7000) }, { "1e", milliseconds(7000) } };
    for (const auto& c : cases) {
        qputenv("PELLIDOR_TEST_SECONDS", c.text);
        EXPECT_EQ(
            Settings::Duration("PELLIDOR_TEST_SECONDS", QStringLiteral("Test/Seconds"), milliseconds(7000)),
            c.expected)
            << '"' << c.text << '"';
    }
    qunsetenv("PELLIDOR_TEST_SECONDS");
}

TEST(Settings, TheSettingsFileStandsBetweenTheEnvironmentAndTheDefault)
{
    const auto value = [] {
        return Settings::Value(
            "PELLIDOR_TEST_SETTING", QStringLiteral("Test/FromFile"), QStringLiteral("fallback"));
    };
    qunsetenv("PELLIDOR_TEST_SETTING");
    {
        QSettings file(QStringLiteral("Pellidor"), QStringLiteral("Pellidor"));
        file.setValue(QStringLiteral("Test/FromFile"), QStringLiteral("from the file"));
    }
    EXPECT_EQ(value(), QStringLiteral("from the file"));
    qputenv("PELLIDOR_TEST_SETTING", "from environment");
    EXPECT_EQ(value(), QStringLiteral("from environment"));
    qunsetenv("PELLIDOR_TEST_SETTING");
    QSettings(QStringLiteral("Pellidor"), QStringLiteral("Pellidor")).remove(QStringLiteral("Test/FromFile"));
    EXPECT_EQ(value(), QStringLiteral("fallback"));
}

// The shared test main keeps every test away from the machine's own settings.
TEST(Settings, TestsReadNeitherTheUsersSettingsFileNorItsEnvironment)
{
    const QString file = QSettings(QStringLiteral("Pellidor"), QStringLiteral("Pellidor")).fileName();
    EXPECT_TRUE(file.startsWith(QDir::tempPath())) << qPrintable(file);
    for (const char* name : { "PELLIDOR_CIPHER_KEY", "PELLIDOR_QUIZ_HOST", "PELLIDOR_SUPPORT_ADDRESS" })
        EXPECT_FALSE(qEnvironmentVariableIsSet(name)) << name;
    const QString discovery = qEnvironmentVariable("PELLIDOR_DISCOVERY_ADDRESS");
    EXPECT_TRUE(discovery.startsWith(QLatin1String("127.")) || discovery == QLatin1String("::1"))
        << qPrintable(discovery);
}

} // namespace
