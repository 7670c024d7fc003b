#include "util/Settings.h"

#include "support/LogCapture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

namespace {

// How many lines of the log tell that setting's value could not be read.
qsizetype linesTelling(const LogCapture& log, const QString& setting)
{
    qsizetype told = 0;
    for (const QString& line : log.Lines())
        told += line.contains(QStringLiteral("the setting ") + setting + QLatin1Char(' ')) ? 1 : 0;
    return told;
}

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

// One rule for both sources: a value is read whole, as its source gives it. The settings file is
// Qt's INI format, whose reading drops the blanks around a value not in quotes (`Port= 50124` is
// 50124); quoted, they are the value's, and a number or an address with blanks around it is none,
// as it is in the environment. A value that cannot be read takes the default and is told once,
// with the setting, the value and the default, however often it is read.
TEST(Settings, BothSourcesReadAValueWholeAndTellOneThatTakesTheDefault)
{
    using std::chrono::milliseconds;
    using Reader = std::function<QString(const char* environment, const QString& key)>;
    const Reader port = [](const char* environment, const QString& key) {
        return QString::number(Settings::Port(environment, key, 3526));
    };
    const Reader seconds = [](const char* environment, const QString& key) {
        return QString::number(Settings::Duration(environment, key, milliseconds(7000)).count());
    };
    const Reader address = [](const char* environment, const QString& key) {
        return Settings::IPv4Address(environment, key, QStringLiteral("255.255.255.255"));
    };
    const Reader text = [](const char* environment, const QString& key) {
        return Settings::Value(environment, key, QStringLiteral("fallback"));
    };
    const struct
    {
        // The line's text after "=" in the settings file, or the environment variable's value.
        const char* written;
        bool inFile;
        const Reader& read;
        const char* expected;
        // The default taken, named in the line that tells it.
        const char* defaultTold;
        // The value that line quotes, where the file's quotes around it are gone (else as written).
        const char* valueTold;
    } cases[] = {
        { " 50124", true, port, "50124", nullptr, nullptr },
        { " 50124 ", true, port, "50124", nullptr, nullptr },
        { "\" 50124\"", true, port, "3526", "3526", " 50124" },
        { "50124abc", true, port, "3526", "3526", nullptr },
        { "", true, port, "3526", "3526", nullptr },
        { " 50124", false, port, "3526", "3526", nullptr },
        { "50124 ", false, port, "3526", "3526", nullptr },
        { "50124", false, port, "50124", nullptr, nullptr },
        { " 2.5", true, seconds, "2500", nullptr, nullptr },
        { "\"2.5 \"", true, seconds, "7000", "7 s", "2.5 " },
        { "2.5 ", false, seconds, "7000", "7 s", nullptr },
        { "30s", false, seconds, "7000", "7 s", nullptr },
        { " 127.0.0.2", true, address, "127.0.0.2", nullptr, nullptr },
        { "\" 127.0.0.2\"", true, address, "255.255.255.255", "255.255.255.255", " 127.0.0.2" },
        { "127.0.0.1x", true, address, "255.255.255.255", "255.255.255.255", nullptr },
        { "127.0.0.2", false, address, "127.0.0.2", nullptr, nullptr },
        { "010.0.0.1", false, address, "10.0.0.1", nullptr, nullptr },
        { "bogus", false, address, "255.255.255.255", "255.255.255.255", nullptr },
        { "127.0.0.1x", false, address, "255.255.255.255", "255.255.255.255", nullptr },
        { " 127.0.0.1", false, address, "255.255.255.255", "255.255.255.255", nullptr },
        { "127.1", false, address, "255.255.255.255", "255.255.255.255", nullptr },
        { "127.0.0.256", false, address, "255.255.255.255", "255.255.255.255", nullptr },
        { "::1", false, address, "255.255.255.255", "255.255.255.255", nullptr },
        { "", false, address, "255.255.255.255", "255.255.255.255", nullptr },
        // A comma is part of the value, quoted or not: Qt's INI format alone would read a comma
        // outside quotes as a list's, which reads as no text at all. The blanks around it stay as
        // written; those around the whole value go, as they do without a comma.
        { "\u00A9 2004-2026 Brelvox, Inc.", true, text, "\u00A9 2004-2026 Brelvox, Inc.", nullptr, nullptr },
        { "\"\u00A9 2004-2026 Brelvox, Inc.\"", true, text, "\u00A9 2004-2026 Brelvox, Inc.", nullptr,
            nullptr },
        { " a,b ,  c ", true, text, "a,b ,  c", nullptr, nullptr },
        { "a,\"b, c\"", true, text, "a,b, c", nullptr, nullptr },
        { "a\\tb, c", true, text, "a\tb, c", nullptr, nullptr },
        { ",", true, text, ",", nullptr, nullptr },
        { "\u00A9 2004-2026 Brelvox, Inc.", false, text, "\u00A9 2004-2026 Brelvox, Inc.", nullptr, nullptr },
        { "52450, 1", true, port, "3526", "3526", nullptr },
        { "52450,1", true, port, "3526", "3526", nullptr },
        { "\"52450, 1\"", true, port, "3526", "3526", "52450, 1" },
        { "52450, 1", false, port, "3526", "3526", nullptr },
        { "1.5, 2", true, seconds, "7000", "7 s", nullptr },
        { "127.0.0.2, 127.0.0.3", true, address, "255.255.255.255", "255.255.255.255", nullptr },
    };
    // The settings file as someone writes it by hand, one key a case; the first is the session
    // port's own.
    const QString file = QSettings(QStringLiteral("Pellidor"), QStringLiteral("Pellidor")).fileName();
    const auto keyOf = [](size_t c) {
        return c == 0 ? QStringLiteral("Session/Port") : QStringLiteral("Test/Case%1").arg(c);
    };
    {
        QByteArray text = "[Session]\nPort=" + QByteArray(cases[0].written) + "\n[Test]\n";
        for (size_t c = 1; c < std::size(cases); ++c)
            text += "Case" + QByteArray::number(qulonglong(c)) + '=' + cases[c].written + '\n';
        ASSERT_TRUE(QFileInfo(file).dir().mkpath(QStringLiteral(".")));
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(written.write(text), text.size());
    }
    for (size_t c = 0; c < std::size(cases); ++c) {
        const auto& given = cases[c];
        const QString key = keyOf(c);
        SCOPED_TRACE(QStringLiteral("%1 \"%2\"")
                         .arg(given.inFile ? key : QStringLiteral("PELLIDOR_TEST_SETTING"),
                             QString::fromUtf8(given.written))
                         .toStdString());
        if (given.inFile)
            qunsetenv("PELLIDOR_TEST_SETTING");
        else
            qputenv("PELLIDOR_TEST_SETTING", given.written);
        LogCapture log;
        // Read twice, as the program reads a port at every connection.
        EXPECT_EQ(given.read("PELLIDOR_TEST_SETTING", key), QString::fromUtf8(given.expected));
        EXPECT_EQ(given.read("PELLIDOR_TEST_SETTING", key), QString::fromUtf8(given.expected));
        const QString source
            = given.inFile ? key + QStringLiteral(" in ") + file : QStringLiteral("PELLIDOR_TEST_SETTING");
        if (given.defaultTold == nullptr) {
            EXPECT_EQ(linesTelling(log, source), 0) << log.All().toStdString();
            continue;
        }
        EXPECT_EQ(linesTelling(log, source), 1) << log.All().toStdString();
        // The value as its source gave it, between quotes, and the default taken.
        const QString value = QString::fromUtf8(given.valueTold != nullptr ? given.valueTold : given.written);
        EXPECT_TRUE(
            log.All().contains(QStringLiteral("the setting %1 is \"%2\", which is no ").arg(source, value)))
            << log.All().toStdString();
        EXPECT_TRUE(log.All().contains(
            QStringLiteral("; its default, %1, is used.").arg(QLatin1String(given.defaultTold))))
            << log.All().toStdString();
    }
    qunsetenv("PELLIDOR_TEST_SETTING");
    QFile::remove(file);
}

// A value with a comma is read whole wherever and however the settings file writes its line: among
// other sections and comments, with escapes, in any of the files QSettings reads (the program's,
// the organisation's, the system's). The line read is the one QSettings takes for the key, the
// last in the section it looks in.
TEST(Settings, AValueWithACommaIsReadWholeWhereverTheFileWritesIt)
{
    const QString key = QStringLiteral("Vendor/Copyright");
    const auto fileOf = [](QSettings::Scope scope, const QString& application) {
        return QSettings(QSettings::NativeFormat, scope, QStringLiteral("Pellidor"), application).fileName();
    };
    const QString program = fileOf(QSettings::UserScope, QStringLiteral("Pellidor"));
    const QString organisation = fileOf(QSettings::UserScope, QString());
    const QString system = fileOf(QSettings::SystemScope, QStringLiteral("Pellidor"));
    const struct
    {
        const char* what;
        // The text, and the file it is written to (where that is not the program's, the program's
        // holds another key).
        QByteArray text;
        const QString& file;
        const char* expected;
    } cases[] = {
        { "its section", "[Vendor]\nCopyright=Brelvox, Inc.\n", program, "Brelvox, Inc." },
        // QSettings looks for "Vendor/Copyright" under [Vendor] alone, not under [General].
        { "a line under [General] after it",
            "[Vendor]\nCopyright=Brelvox, Inc.\n[General]\nVendor\\Copyright=Old, Inc.\n", program,
            "Brelvox, Inc." },
        { "a key's escape", "[Vendor]\nCopy%72ight=Brelvox, Inc.\n", program, "Brelvox, Inc." },
        { "among comments",
            "; the vendor's\n[Vendor] ; notice\n  ;Copyright=a, b\nCopyright=Brelvox, Inc. ; 2026\n", program,
            "Brelvox, Inc." },
        { "a quoted semicolon", "[Vendor]\nCopyright=\"Brelvox; Inc.\", 2026\n", program,
            "Brelvox; Inc., 2026" },
        { "escapes", "[Vendor]\nCopyright=\\x41\\102\\t, \\\"C\\\"\n", program, "AB\t, \"C\"" },
        { "a line held on by a backslash", "[Vendor]\nCopyright=Brelvox,\\\n Inc.\nWebSite=w\n", program,
            "Brelvox, Inc." },
        { "the last line for the key",
            "[Vendor]\nCopyright=Old, Inc.\n[Other]\nA=1\n[Vendor]\nCopyright=Brelvox, Inc.\n", program,
            "Brelvox, Inc." },
        { "a byte-order mark and CR LF", "\xEF\xBB\xBF[Vendor]\r\nCopyright=Brelvox, Inc.\r\n", program,
            "Brelvox, Inc." },
        { "the organisation's file", "[Vendor]\nCopyright=Brelvox, Inc.\n", organisation, "Brelvox, Inc." },
        { "the system's file", "[Vendor]\nCopyright=Brelvox, Inc.\n", system, "Brelvox, Inc." },
    };
    qunsetenv("PELLIDOR_COPYRIGHT");
    for (size_t row = 0; row < std::size(cases); ++row) {
        const auto& c = cases[row];
        SCOPED_TRACE(c.what);
        for (const QString& file : { program, organisation, system })
            QFile::remove(file);
        // The program's file gives other keys, so the value is looked for in the file that gives it.
        const QByteArray text = &c.file == &program ? c.text : QByteArray("[Session]\nPort=50124\n");
        for (const auto& [file, written] : { std::pair { &program, text }, std::pair { &c.file, c.text } }) {
            ASSERT_TRUE(QFileInfo(*file).dir().mkpath(QStringLiteral(".")));
            QFile out(*file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(out.write(written), written.size());
            ASSERT_TRUE(out.flush());
            // QSettings reads a file again only where its size or its time changed: each row's
            // files have a time of their own.
            ASSERT_TRUE(out.setFileTime(
                QDateTime::fromSecsSinceEpoch(1700000000 + qint64(row)), QFileDevice::FileModificationTime));
        }
        EXPECT_EQ(Settings::Value("PELLIDOR_COPYRIGHT", key, QStringLiteral("fallback")),
            QString::fromUtf8(c.expected));
    }
    for (const QString& file : { program, organisation, system })
        QFile::remove(file);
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
