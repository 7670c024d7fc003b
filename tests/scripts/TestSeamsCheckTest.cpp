// The check that the program's own code calls no test seam (scripts/check-test-seams.sh), run on
// small trees laid out as the repository.
#include "RepositoryTreeCheck.h"

#include <gtest/gtest.h>

namespace {

const char* const kSeamsHeader = R"cpp(#pragma once

#include <optional>

class Clock
{
public:
    static int Now();
    // For tests.
    static void SetNowForTesting(std::optional<int> now);
    static void ResetForTesting();
};
)cpp";

// The seams defined, one resetting another; a file's own helper named so; a member that holds
// what a seam set; the program's own code calling none of them.
const char* const kSeamsSource = R"cpp(#include "util/Clock.h"

namespace {
std::optional<int>& nowForTesting()
{
    static std::optional<int> now;
    return now;
}
} // namespace

int Clock::Now()
{
    // SetNowForTesting() is named in this comment only, and in "SetNowForTesting()" a string.
    const char* name = "ResetForTesting()";
    return name != nullptr ? 1 : 0;
}

void Clock::SetNowForTesting(std::optional<int> now)
{
    nowForTesting() = now;
}

void Clock::ResetForTesting()
{
    SetNowForTesting(std::nullopt);
}

struct Holder
{
    bool heldForTesting = false;
    bool Held() const { return heldForTesting; }
};
)cpp";

class TestSeamsCheckTest : public RepositoryTreeCheck
{
protected:
    TestSeamsCheckTest()
        : RepositoryTreeCheck("scripts/check-test-seams.sh")
    { }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(NewTree());
        Write("src/util/Clock.h", kSeamsHeader);
    }
};

// Seams declared, defined and calling each other, and named in comments and strings: the check
// passes.
TEST_F(TestSeamsCheckTest, PassesWhenOnlySeamsCallSeams)
{
    Write("src/util/Clock.cpp", kSeamsSource);
    const Outcome outcome = Check();
    EXPECT_EQ(outcome.exitCode, 0) << outcome.errors.toStdString();
}

// The program's own code calling a seam fails the check, which names each call and where it is:
// a call of the class's seam (qualified or not, its address taken too) and of a file's own helper.
TEST_F(TestSeamsCheckTest, FailsOnEveryCallFromTheProgramsCode)
{
    Write("src/util/Clock.cpp",
        QByteArray(kSeamsSource)
            + "\nint Later()\n{\n    Clock::ResetForTesting();\n    auto seam = &Clock::SetNowForTesting;\n"
              "    if (nowForTesting())\n        return *nowForTesting();\n    return seam != nullptr;\n}\n");
    Write("src/app/Start.cpp",
        "#include \"util/Clock.h\"\n\nvoid Start()\n{\n    if (Clock::Now() > 0 && true)\n"
        "        Clock::SetNowForTesting(3);\n}\n");
    const Outcome outcome = Check();
    EXPECT_EQ(outcome.exitCode, 1);
    for (const char* expected : { "src/util/Clock.cpp:36: calls the test seam `ResetForTesting`",
             "src/util/Clock.cpp:37: calls the test seam `SetNowForTesting`",
             "src/util/Clock.cpp:38: calls the test seam `nowForTesting`",
             "src/util/Clock.cpp:39: calls the test seam `nowForTesting`",
             "src/app/Start.cpp:6: calls the test seam `SetNowForTesting`" })
        EXPECT_TRUE(outcome.errors.contains(QLatin1String(expected))) << expected << "\n"
                                                                      << outcome.errors.toStdString();
    // Those alone: the seams' own bodies, the comments, strings and the member are no calls.
    EXPECT_EQ(outcome.errors.count(QStringLiteral(": calls the test seam")), 5)
        << outcome.errors.toStdString();
}

} // namespace
