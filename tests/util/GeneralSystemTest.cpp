#include "util/General.h"

#include <QFontDatabase>
#include <gtest/gtest.h>

namespace {

TEST(GeneralSystem, QuizHostIsABareHostSetting)
{
    qunsetenv("PELLIDOR_QUIZ_HOST");
    const QString host = General::GetWebURL();
    EXPECT_FALSE(host.isEmpty());
    EXPECT_FALSE(host.contains(QLatin1Char('/')));
    EXPECT_FALSE(host.contains(QLatin1Char(':')));

    qputenv("PELLIDOR_QUIZ_HOST", "quizzes.school.test");
    EXPECT_EQ(General::GetWebURL(), QStringLiteral("quizzes.school.test"));
    qunsetenv("PELLIDOR_QUIZ_HOST");
}

TEST(GeneralSystem, HasFontIgnoresCase)
{
    // The test set-up installs the DejaVu fonts so that this family is always there.
    ASSERT_TRUE(QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")));
    for (const char* name : { "DejaVu Sans", "dejavu sans", "DEJAVU SANS" })
        EXPECT_TRUE(General::HasFont(QString::fromUtf8(name))) << name;
    EXPECT_FALSE(General::HasFont(QStringLiteral("No Such Font Family 0xA1")));
    EXPECT_FALSE(General::HasFont(QString()));
}

TEST(GeneralSystem, DoubleClickTimeInTicks)
{
    const int32_t ticks = General::GetDoubleClickTime();
    EXPECT_GT(ticks, 0);
    EXPECT_LT(ticks, 600); // ten seconds would be no double click at all
}

} // namespace
