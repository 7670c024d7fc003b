// The check that no folder of the program or of its tests is left out of the build
// (scripts/check-built-folders.sh), run on small trees laid out as the repository.
#include "RepositoryTreeCheck.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

// One quoted entry is one layer and may hold several folders parted by spaces: "quiz questions"
// stands for src/quiz and src/questions. The "main" entry stands for src/main.cpp, as its comment
// says, and not for a folder. Tests edit this text by exact match, so a changed quote or space
// breaks their Replace calls.
const char* const kLayers = R"sh(#!/usr/bin/env bash
layers=(
    # The ground floor.
    "util"
    # The quiz document.
    "quiz questions"
    # src/main.cpp.
    "main"
)
)sh";

// The closing bracket matters to the tests: "src/questions)" matches the list's last entry alone,
// since the comment on top has "src/questions." instead.
const char* const kSourceLists = R"cmake(# The model: src/util src/quiz src/questions.
pellidor_glob_sources(MODEL_SOURCES
    src/util src/quiz
    src/questions)
add_executable(pellidor main.cpp)
)cmake";

// Being a raw string, it keeps ${subsystem} literally, so the check itself has to put the loop's
// words in. The word quiz gives tests/quiz and tests/quiz/display.
const char* const kTestLists = R"cmake(pellidor_glob_sources(TEST_SUPPORT_SOURCES tests/support)
foreach(subsystem util quiz questions)
    pellidor_add_test_program(test_${subsystem} DIRS tests/${subsystem})
    # A subsystem's tests on a display.
    pellidor_add_test_program(test_${subsystem}_display DIRS tests/${subsystem}/display)
endforeach()
add_executable(tool ${PROJECT_SOURCE_DIR}/tests/tool/Tool.cpp)
)cmake";

// The helpers are public because the rows' lambdas call them through a BuiltFoldersCheckTest
// reference from a test class derived from it, where protected access would not compile.
class BuiltFoldersCheckTest : public RepositoryTreeCheck
{
public:
    BuiltFoldersCheckTest()
        : RepositoryTreeCheck("scripts/check-built-folders.sh")
    { }

    void SetUp() override { Fresh(); }

    // A tree whose every folder is built.
    void Fresh()
    {
        // A fatal assertion inside NewTree returns only from NewTree; the wrapper makes Fresh
        // return too, before it writes into a tree that was not made.
        ASSERT_NO_FATAL_FAILURE(NewTree());
        Write("scripts/check-layers.sh", kLayers);
        Write("src/CMakeLists.txt", kSourceLists);
        Write("tests/CMakeLists.txt", kTestLists);
        // The tree is uneven on purpose of the lists: src/questions holds only a header,
        // tests/quiz has sources only in its display folder, and tests/questions does not exist
        // though the loop names it. The check must pass all the same.
        for (const char* file : { "src/main.cpp", "src/util/Val.cpp", "src/util/Val.h", "src/quiz/Quiz.cpp",
                 "src/questions/Question.h", "tests/support/Main.cpp", "tests/util/ValTest.cpp",
                 "tests/quiz/display/QuizShownTest.cpp", "tests/tool/Tool.cpp" })
            Write(QString::fromLatin1(file), "int x;\n");
    }

    QByteArray Read(const QString& path)
    {
        QFile file(tree->filePath(path));
        // EXPECT, not ASSERT, since a fatal assertion cannot return from a function with a result.
        // A file that does not open gives empty text, which then fails the assertion in Replace.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    // A list file with one text replaced.
    void Replace(const QString& path, const QByteArray& from, const QByteArray& to)
    {
        QByteArray text = Read(path);
        // Replacing a text that is not there would change nothing, and the case would then run on
        // an unchanged tree.
        ASSERT_TRUE(text.contains(from)) << from.toStdString();
        // Every occurrence is replaced, so `from` must be long enough to match only the entry
        // meant.
        Write(path, text.replace(from, to));
    }
};

// Every folder in its lists: the check passes, whether a list names the folder itself, one of its
// files, or a loop's word in its place.
TEST_F(BuiltFoldersCheckTest, PassesWhenEveryFolderIsBuilt)
{
    const Outcome outcome = Check();
    EXPECT_EQ(outcome.exitCode, 0) << outcome.errors.toStdString();
}

// A folder left out of a list fails the check, which names the folder and the list to add it to
// (each list, when it is in neither), and nothing else.
TEST_F(BuiltFoldersCheckTest, FailsOnAFolderLeftOut)
{
    const struct
    {
        const char* how;
        std::function<void(BuiltFoldersCheckTest&)> change;
        // Looked for anywhere in the errors, so a row may give just the start of a message.
        const char* problem;
        // Rows that leave this out expect a single problem.
        int problems = 1;
    } cases[] = {
        { "a new folder of the program, in its layer but in no source list",
            [](BuiltFoldersCheckTest& t) {
                t.Write("src/grading/Grade.cpp", "int x;\n");
                t.Replace(
                    "scripts/check-layers.sh", "\"quiz questions\"", "\"quiz questions\"\n    \"grading\"");
            },
            "src/grading: holds sources that nothing builds: add it to a source list (pellidor_glob_sources) "
            "of src/CMakeLists.txt" },
        { "a new folder of the program, built but in no layer",
            [](BuiltFoldersCheckTest& t) {
                t.Write("src/grading/Grade.cpp", "int x;\n");
                t.Replace("src/CMakeLists.txt", "src/questions)", "src/questions src/grading)");
            },
            "src/grading: is in no layer: add it to its layer in scripts/check-layers.sh" },
        { "a folder of the program in neither list, named only in a comment",
            [](BuiltFoldersCheckTest& t) {
                // A header alone is enough to make the folder count as holding sources.
                t.Write("src/grading/Grade.h", "int x;\n");
                t.Replace("src/CMakeLists.txt", "# The model:", "# The model and src/grading:");
            },
            "src/grading: holds sources that nothing builds", 2 },
        { "a layer that no source list builds",
            [](BuiltFoldersCheckTest& t) { t.Replace("src/CMakeLists.txt", "\n    src/questions)", ")"); },
            "src/questions: holds sources that nothing builds" },
        { "a layer without a folder, which nothing builds",
            [](BuiltFoldersCheckTest& t) {
                // No src/grading is written here: the layer entry alone must be reported.
                t.Replace("scripts/check-layers.sh", "\"quiz questions\"", "\"quiz questions grading\"");
            },
            "src/grading: a layer of scripts/check-layers.sh that no source list of src/CMakeLists.txt "
            "builds" },
        { "a source list's folder in no layer",
            [](BuiltFoldersCheckTest& t) {
                t.Replace("src/CMakeLists.txt", "src/questions)", "src/questions src/grading)");
            },
            "src/grading: built by src/CMakeLists.txt but in no layer of scripts/check-layers.sh" },
        { "a new folder of tests, in no list",
            [](BuiltFoldersCheckTest& t) { t.Write("tests/grading/GradeTest.cpp", "int x;\n"); },
            "tests/grading: holds sources that tests/CMakeLists.txt names nowhere" },
        { "a display folder of tests whose subsystem the loop leaves out",
            [](BuiltFoldersCheckTest& t) {
                // The program added below names tests/grading alone, which must not cover the
                // display folder beneath it, so one problem remains.
                t.Write("tests/grading/display/GradeShownTest.cpp", "int x;\n");
                t.Write("tests/grading/GradeTest.cpp", "int x;\n");
                t.Replace("tests/CMakeLists.txt", "pellidor_glob_sources(TEST_SUPPORT_SOURCES tests/support)",
                    "pellidor_glob_sources(TEST_SUPPORT_SOURCES tests/support)\n"
                    "pellidor_add_test_program(test_grading DIRS tests/grading)");
            },
            "tests/grading/display: holds sources that tests/CMakeLists.txt names nowhere" },
        { "a folder of tests named only in a comment",
            [](BuiltFoldersCheckTest& t) {
                t.Write("tests/grading/GradeTest.cpp", "int x;\n");
                t.Replace(
                    "tests/CMakeLists.txt", "# A subsystem's tests", "# tests/grading, a subsystem's tests");
            },
            "tests/grading: holds sources that tests/CMakeLists.txt names nowhere" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Without a new tree, the edits of earlier rows would add their own problems to this one's
        // count.
        Fresh();
        c.change(*this);
        const Outcome outcome = Check();
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_TRUE(outcome.errors.contains(QString::fromLatin1(c.problem))) << outcome.errors.toStdString();
        // Each problem is counted by the line break and indent before it, so one reported beyond
        // those expected fails the row even when the right message is there.
        EXPECT_EQ(outcome.errors.count(QStringLiteral("\n  ")), c.problems)
            << "only what was left out: " << outcome.errors.toStdString();
    }
}

// A new folder with a subsystem's tests and their display tests passes once the loop names it.
TEST_F(BuiltFoldersCheckTest, ANewSubsystemPassesOnceItsListsNameIt)
{
    Write("src/grading/Grade.cpp", "int x;\n");
    Write("tests/grading/GradeTest.cpp", "int x;\n");
    Write("tests/grading/display/GradeShownTest.cpp", "int x;\n");
    // Shows that the folders do fail at first, so the pass below comes from the three edits.
    EXPECT_EQ(Check().exitCode, 1);
    Replace("scripts/check-layers.sh", "\"quiz questions\"", "\"quiz questions\"\n    \"grading\"");
    Replace("src/CMakeLists.txt", "src/questions)", "src/questions src/grading)");
    // One word is enough for both test folders, as the loop's body names tests/${subsystem} and
    // its display folder.
    Replace("tests/CMakeLists.txt", "foreach(subsystem util quiz questions)",
        "foreach(subsystem util quiz questions grading)");
    const Outcome outcome = Check();
    EXPECT_EQ(outcome.exitCode, 0) << outcome.errors.toStdString();
}

} // namespace
