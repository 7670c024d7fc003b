#include "platform/RuntimeException.h"
#include "questions/questionRecord.h"
#include "quiz/Quiz.h"
#include "students/CheatMatch.h"
#include "students/studentRecord.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

// One essay question carries every point possible, so a student's total is the essay grade.
void makeQuiz(Quiz& quiz, double pointsPossible)
{
    auto essay = quiz.AddQuestion();
    essay->questionType = questionRecord::kEssay;
    essay->pointValue = pointsPossible;
}

QDateTime at(int minutes)
{
    return QDateTime(QDate(2024, 3, 4), QTime(10, 0)).addSecs(minutes * 60);
}

// A student who worked in `browser`; `minutes` after 10:00, or untimed.
std::shared_ptr<studentRecord> attempt(
    Quiz& quiz, const QString& browser, double points, std::optional<int> minutes = std::nullopt)
{
    auto s = quiz.AddStudent();
    s->Name = QStringLiteral("student %1").arg(s->index);
    s->BrowserID = browser;
    s->SetTGPoints(1, points);
    if (minutes)
        s->TimeTaken = at(*minutes);
    return s;
}

// The students of a match as positions in the class list: the prototype first.
std::vector<int32_t> positions(const CheatMatch& match)
{
    std::vector<int32_t> order { match.PrototypeStudent->index };
    for (const auto& other : match.OtherStudents)
        order.push_back(other->index);
    return order;
}

} // namespace

TEST(CopyDetection, Thresholds)
{
    // The first must score below a 25th of the points possible, the second above a 75th.
    const struct
    {
        double possible;
        double first;
        double second;
        bool match;
    } cases[] = {
        { 100, 0, 2, true }, { 100, 3.99, 2, true }, { 100, 4, 2, false }, { 100, 0, 1.34, true },
        { 100, 0, 1.33, false }, { 100, 0, 0, false }, { 75, 2.5, 1.5, true }, { 75, 3, 1.5, false },
        { 75, 2.5, 1, false }, { 100, 50, 0, false }, // the high score came first
    };
    for (const auto& c : cases) {
        Quiz quiz;
        makeQuiz(quiz, c.possible);
        auto first = attempt(quiz, "browser", c.first, 0);
        auto second = attempt(quiz, "browser", c.second, 5);
        quiz.CalculateCheatingMatches();
        const std::string name = std::to_string(c.first) + " then " + std::to_string(c.second) + " of "
            + std::to_string(c.possible);
        EXPECT_TRUE(quiz.DidCalculateCheating) << name;
        ASSERT_EQ(quiz.CheatingMatches.size(), c.match ? 1 : 0) << name;
        if (c.match) {
            EXPECT_EQ(quiz.CheatingMatches.at(0)->PrototypeStudent, first) << name;
            ASSERT_EQ(quiz.CheatingMatches.at(0)->OtherStudents.size(), 1) << name;
            EXPECT_EQ(quiz.CheatingMatches.at(0)->OtherStudents.at(0), second) << name;
        }
    }
}

TEST(CopyDetection, GroupsExamined)
{
    // Group members: the first scores 0, the others 50 of 100, so every examined group matches.
    const struct
    {
        const char* name;
        std::vector<QString> browsers;
        int matches;
    } cases[] = {
        { "nobody", {}, 0 },
        { "one student", { "b" }, 0 },
        { "no browser identifiers", { "", "", "" }, 0 },
        { "two", { "b", "b" }, 1 },
        { "three", { "b", "b", "b" }, 1 },
        { "four", { "b", "b", "b", "b" }, 1 },
        { "five are too many", { "b", "b", "b", "b", "b" }, 0 },
        { "different browsers", { "b", "c", "d" }, 0 },
        { "letter case does not tell browsers apart", { "Browser-1", "browser-1" }, 1 },
        { "two groups and a single", { "b", "c", "b", "d", "c" }, 2 },
    };
    for (const auto& c : cases) {
        Quiz quiz;
        makeQuiz(quiz, 100);
        QStringList seen;
        for (const QString& browser : c.browsers) {
            const bool firstOfGroup = !seen.contains(browser.toLower());
            seen.append(browser.toLower());
            attempt(quiz, browser, firstOfGroup ? 0 : 50, quiz.StudentCount());
        }
        // Unfinished attempts take part too.
        if (quiz.StudentCount() > 0)
            quiz.Student(1)->CurrentStatus = -1;
        EXPECT_EQ(quiz.CheatingProbabilityLevel(), c.matches >= 2 ? 2 : 0) << c.name;
        EXPECT_EQ(quiz.CheatingMatches.size(), c.matches) << c.name;
        EXPECT_TRUE(quiz.DidCalculateCheating) << c.name;
    }
}

TEST(CopyDetection, OrderingByTime)
{
    // Students are placed one by one: untimed ones to the front, a timed one directly after the
    // first entry timed earlier than itself, else at the end. The expected prototype scores 0 and
    // everyone else 50, so the group matches only when the right student comes first.
    const struct
    {
        const char* name;
        std::vector<std::optional<int>> minutes; // in group (class list) order
        std::vector<int32_t> order; // class-list positions, prototype first
    } cases[] = {
        { "two keep group order, later first", { 5, 0 }, { 1, 2 } },
        { "two keep group order, earlier first", { 0, 5 }, { 1, 2 } },
        { "10, 20, 30", { 10, 20, 30 }, { 1, 3, 2 } },
        { "10, 30, 5", { 10, 30, 5 }, { 1, 2, 3 } },
        { "untimed goes to the front", { 10, std::nullopt, 20 }, { 2, 1, 3 } },
        { "last untimed is in front", { std::nullopt, 10, std::nullopt }, { 3, 1, 2 } },
        { "four", { 40, 10, 30, 20 }, { 1, 2, 4, 3 } },
    };
    for (const auto& c : cases) {
        Quiz quiz;
        makeQuiz(quiz, 100);
        for (std::size_t i = 0; i < c.minutes.size(); ++i) {
            const int32_t position = static_cast<int32_t>(i + 1);
            attempt(quiz, "shared", position == c.order.front() ? 0 : 50, c.minutes[i]);
        }
        quiz.CalculateCheatingMatches();
        ASSERT_EQ(quiz.CheatingMatches.size(), 1) << c.name;
        EXPECT_EQ(positions(*quiz.CheatingMatches.at(0)), c.order) << c.name;
    }
}

TEST(CopyDetection, LevelAndRecalculation)
{
    Quiz quiz;
    makeQuiz(quiz, 100);
    EXPECT_EQ(quiz.CheatingProbabilityLevel(), 0); // no students
    EXPECT_TRUE(quiz.DidCalculateCheating);

    attempt(quiz, "one", 0, 0);
    attempt(quiz, "one", 50, 1);
    EXPECT_EQ(quiz.CheatingProbabilityLevel(), 0); // already calculated: the new pair is not seen
    EXPECT_TRUE(quiz.CheatingMatches.isEmpty());

    quiz.DidCalculateCheating = false; // as after appended results
    EXPECT_EQ(quiz.CheatingProbabilityLevel(), 0); // one match alone
    EXPECT_EQ(quiz.CheatingMatches.size(), 1);

    attempt(quiz, "two", 1, 0);
    attempt(quiz, "two", 60, 1);
    quiz.DidCalculateCheating = false;
    EXPECT_EQ(quiz.CheatingProbabilityLevel(), 2);
    // The first pair is not recorded a second time.
    ASSERT_EQ(quiz.CheatingMatches.size(), 2);
    EXPECT_EQ(positions(*quiz.CheatingMatches.at(0)), (std::vector<int32_t> { 1, 2 }));
    EXPECT_EQ(positions(*quiz.CheatingMatches.at(1)), (std::vector<int32_t> { 3, 4 }));

    attempt(quiz, "three", 0, 0);
    attempt(quiz, "three", 70, 1);
    quiz.CalculateCheatingMatches();
    quiz.CalculateCheatingMatches();
    EXPECT_EQ(quiz.CheatingMatches.size(), 3);
    EXPECT_EQ(quiz.CheatingProbabilityLevel(), 2);
}

TEST(CopyDetection, FailedCalculationKeepsWhatWasThere)
{
    Quiz quiz;
    makeQuiz(quiz, 100);
    attempt(quiz, "one", 0, 0);
    attempt(quiz, "one", 50, 1);
    quiz.CalculateCheatingMatches();
    ASSERT_EQ(quiz.CheatingMatches.size(), 1);
    const auto held = quiz.CheatingMatches.at(0);

    // A record that belongs to no quiz cannot be scored.
    quiz.DidCalculateCheating = false;
    auto stray = std::make_shared<studentRecord>();
    stray->BrowserID = "one";
    quiz.Students.append(stray);
    EXPECT_THROW(quiz.CheatingProbabilityLevel(), NilObjectException);
    EXPECT_FALSE(quiz.DidCalculateCheating);
    ASSERT_EQ(quiz.CheatingMatches.size(), 1);
    EXPECT_EQ(quiz.CheatingMatches.at(0), held);
}
