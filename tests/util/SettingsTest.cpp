#include "util/Settings.h"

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

} // namespace
