// The check that the architecture doc names every process-wide static and test seam of src/
// (scripts/check-doc-statics.sh), run on small trees laid out as the repository.
#include "RepositoryTreeCheck.h"

#include <gtest/gtest.h>

namespace {

const char* const kStaticsHeading = "### What the process holds, and the test seams\n\n";

// The code: one static of each kind, and constants, functions and members that are none.
const char* const kStaticsSource = R"cpp(#include "util/Counter.h"

namespace {
int counter = 0;
constexpr int kLimit = 10;
const char* const kName = "counter";
static const int kStep = 1;
static int helper(int x);
struct Shape
{
    static void Make();
    static constexpr int kSides = 4;
    int width { 0 };
};
} // namespace

int Next()
{
    static int calls = 0;
    static const QString none;
    thread_local int last {};
    auto count = [] { static int inLambda = 0; return ++inLambda; };
    return ++calls + counter + last + count();
}
)cpp";

const char* const kStaticsHeader = R"cpp(#pragma once

namespace Counter {
// Returns to a fresh program's counts.
void ResetForTesting();
} // namespace Counter
)cpp";

// The rows that name all of the code's statics and its seam.
const char* const kStaticsRows
    = "| The counts | `src/util/Counter.cpp` (`counter`, `calls`) | one count for the run |\n"
      "| The last count, per thread | `src/util/Counter.cpp` (`last`, `inLambda`) | a cache |\n"
      "\n| Seam | Stands in for |\n|---|---|\n| `Counter::ResetForTesting` | a fresh program |\n";

class DocStaticsCheckTest : public RepositoryTreeCheck
{
protected:
    DocStaticsCheckTest()
        : RepositoryTreeCheck("scripts/check-doc-statics.sh")
    { }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(NewTree());
        Write("src/util/Counter.cpp", kStaticsSource);
        Write("src/util/Counter.h", kStaticsHeader);
    }

    Outcome Check(const QByteArray& doc)
    {
        Write(
            "docs/architecture.md", QByteArray("# Architecture\n\n") + kStaticsHeading + doc + "\n## Next\n");
        return RepositoryTreeCheck::Check();
    }
};

// Every static and seam named: the check passes.
TEST_F(DocStaticsCheckTest, PassesWhenTheDocNamesEveryStaticAndSeam)
{
    const Outcome outcome = Check(kStaticsRows);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.errors.toStdString();
}

// A static added without a line in the doc fails the check, which names it, where it is, and the
// row to add; constants, functions and plain members are no statics.
TEST_F(DocStaticsCheckTest, FailsOnAStaticTheDocDoesNotName)
{
    Write("src/util/Counter.cpp",
        QByteArray(kStaticsSource) + "\nvoid Later()\n{\n    static bool warned = false;\n}\n");
    const Outcome outcome = Check(kStaticsRows);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_TRUE(outcome.errors.contains(
        QStringLiteral("src/util/Counter.cpp:28: the function-local static `warned`")))
        << outcome.errors.toStdString();
    EXPECT_TRUE(outcome.errors.contains(QStringLiteral(
        "| <what it holds> | `src/util/Counter.cpp` (`warned`) | <why it stays the process's> |")))
        << outcome.errors.toStdString();
    for (const char* notAStatic :
        { "kLimit", "kName", "kStep", "helper", "Make", "kSides", "width", "none", "Next" })
        EXPECT_FALSE(outcome.errors.contains(QStringLiteral("`%1`").arg(QLatin1String(notAStatic))))
            << notAStatic;
    // Only the one left out.
    EXPECT_EQ(outcome.errors.count(QStringLiteral(": the ")), 1) << outcome.errors.toStdString();
}

// Each kind is found: with no rows at all, every static and the seam are named as missing, each
// by its kind; a name and a file in different rows name nothing.
TEST_F(DocStaticsCheckTest, FindsEveryKindOfStatic)
{
    const Outcome outcome = Check("| The counts | `src/util/Counter.cpp` | one count for the run |\n"
                                  "| Named elsewhere | `calls` |\n");
    EXPECT_EQ(outcome.exitCode, 1);
    for (const char* expected : { "src/util/Counter.cpp:4: the namespace-scope variable `counter`",
             "src/util/Counter.cpp:19: the function-local static `calls`",
             "src/util/Counter.cpp:21: the thread_local `last`",
             "src/util/Counter.cpp:22: the function-local static `inLambda`",
             "src/util/Counter.h:5: the test seam `Counter::ResetForTesting`",
             "| `Counter::ResetForTesting` | <what outside the program it stands in for> |" })
        EXPECT_TRUE(outcome.errors.contains(QLatin1String(expected))) << expected << "\n"
                                                                      << outcome.errors.toStdString();
}

} // namespace
