/*
 * Checks the statistics a quiz works out from its students' answers, first over the whole quiz and
 * then question by question. The whole-quiz test builds a small class from each table row and
 * compares averages, population deviations, medians and the ungraded count with figures worked out
 * by hand. The per-question tests share a fixture of ten questions and four students, whose
 * answers are chosen so that each expected value can be traced back to them. Two rules run through
 * the tables: points and percentages are taken over finished students, while choice counts and
 * survey averages take in everyone. Results that are not a number or infinite are expected
 * outcomes here, so comparisons go through a helper that accepts them.
 */
#include "platform/RuntimeException.h"
#include "questions/questionRecord.h"
#include "quiz/Quiz.h"
#include "streams/BoxedArrays.h"
#include "students/studentRecord.h"

#include <cmath>
#include <gtest/gtest.h>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kUngraded = kNaN; // an essay the teacher has not graded yet

// NaN equals NaN here, infinities compare exactly, everything else to rounding.
void expectSame(double actual, double expected, const std::string& what)
{
    // NaN and infinity need their own branches: NaN compares unequal even to itself, and the
    // difference of two equal infinities is NaN, so EXPECT_NEAR would fail on a correct result.
    if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(actual)) << what << ": " << actual;
    else if (std::isinf(expected))
        EXPECT_EQ(actual, expected) << what;
    else
        EXPECT_NEAR(actual, expected, 1e-9) << what;
}

// Builds a fresh list on each call, so no two students in the fixture share one answer object.
std::shared_ptr<integerArray> choices(std::initializer_list<int32_t> picked)
{
    auto list = std::make_shared<integerArray>();
    list->integers = picked;
    return list;
}

// --- Whole-quiz statistics ---

struct Attempt
{
    double essay; // points on the 100-point essay, or kUngraded
    // 0 counts as finished; the rows with -1 or -2 expect that student to be left out of every
    // figure.
    int32_t status = 0;
    // 0 means no override is set at all.
    int32_t award = 0; // an override code on the 0-point question
};

// The rows fill this by position, percent before points in each pair, so reordering the fields
// would silently swap expectations.
struct Expected
{
    double averagePercent;
    double averagePoints;
    double deviationPercent;
    double deviationPoints;
    double medianPercent;
    double medianPoints;
    int32_t ungraded;
};

// A 100-point essay, so a graded student's percentage is the points, and an ungraded student has
// nothing possible (percentage NaN); plus a multiple-choice question worth 0 points whose
// override award makes a percentage over nothing infinite.
void fillClass(Quiz& quiz, const std::vector<Attempt>& attempts)
{
    // The essay must be added first: the grades below go to question 1 and the overrides to
    // question 2.
    auto essay = quiz.AddQuestion();
    essay->questionType = questionRecord::kEssay;
    essay->pointValue = 100;
    auto free = quiz.AddQuestion();
    free->questionType = questionRecord::kMultipleChoice;
    free->pointValue = 0;
    free->MCCorrectAnswer = 1;
    for (const Attempt& a : attempts) {
        auto s = quiz.AddStudent();
        s->CurrentStatus = a.status;
        // A NaN grade is never stored, which is what leaves the essay ungraded. The test has to be
        // isnan, since comparing with kUngraded would be unequal for every value.
        if (!std::isnan(a.essay))
            s->SetTGPoints(1, a.essay);
        if (a.award != 0)
            s->SetForceCorrect(2, a.award);
    }
}

} // namespace

TEST(ClassStatistics, WholeQuiz)
{
    const double nan = kNaN;
    const double u = kUngraded;
    // Deviations divide by the number of students, not one less: 2, 4, 4, 4, 5, 5, 7, 9 has mean 5
    // and squared differences adding to 32, and 32 / 8 gives 2. An ungraded essay still counts as
    // 0 points: 70, ungraded, 80 averages 150 / 3 = 50 points, but 150 / 2 = 75 percent. In the
    // infinite row the override is worth 1.5 points, so the points average (20 + 1.5) / 2 = 10.75,
    // while 1.5 over nothing possible makes the percentage infinite and its deviation NaN.
    const struct
    {
        const char* name;
        std::vector<Attempt> attempts;
        Expected expected;
    } cases[] = {
        { "nobody", {}, { 0, 0, 0, 0, 0, 0, 0 } },
        { "nobody finished", { { 40, -1 }, { u, -2 } }, { 0, 0, 0, 0, 0, 0, 0 } },
        { "two", { { 40 }, { 60 } }, { 50, 50, 10, 10, 50, 50, 0 } },
        { "population deviation", { { 2 }, { 4 }, { 4 }, { 4 }, { 5 }, { 5 }, { 7 }, { 9 } },
            { 5, 5, 2, 2, 4.5, 4.5, 0 } },
        { "odd count unsorted", { { 90 }, { 10 }, { 50 } },
            { 50, 50, std::sqrt(3200.0 / 3), std::sqrt(3200.0 / 3), 50, 50, 0 } },
        { "even count", { { 40 }, { 10 }, { 30 }, { 20 } },
            { 25, 25, std::sqrt(125.0), std::sqrt(125.0), 25, 25, 0 } },
        { "one", { { 70 } }, { 70, 70, 0, 0, 70, 70, 0 } },
        { "only finished count", { { 40 }, { 100, -1 }, { u, -1 }, { 60 } }, { 50, 50, 10, 10, 50, 50, 0 } },
        // The average leaves the NaN out; the median sorts it after every number; the deviation
        // of the percentages sees it.
        { "one percentage not a number", { { 70 }, { u }, { 80 } },
            { 75, 50, nan, std::sqrt(3800.0 / 3), 80, 70, 1 } },
        { "not a number first, even count", { { u }, { 50 }, { 10 }, { 30 } },
            { 30, 22.5, nan, std::sqrt(368.75), 40, 20, 1 } },
        { "no percentage at all", { { u }, { u } }, { nan, 0, nan, 0, nan, 0, 2 } },
        { "infinite percentage", { { 20 }, { u, 0, 250 } }, { kInf, 10.75, nan, 9.25, kInf, 10.75, 1 } },
    };
    for (const auto& c : cases) {
        Quiz quiz;
        fillClass(quiz, c.attempts);
        const std::string name = c.name;
        expectSame(quiz.AveragePercent(), c.expected.averagePercent, name + " AveragePercent");
        expectSame(quiz.AveragePointsEarned(), c.expected.averagePoints, name + " AveragePointsEarned");
        // Question number 0 asks the deviations and medians for the whole quiz.
        expectSame(quiz.StandardDeviationPercent(0), c.expected.deviationPercent,
            name + " StandardDeviationPercent");
        expectSame(
            quiz.StandardDeviationPoints(0), c.expected.deviationPoints, name + " StandardDeviationPoints");
        expectSame(quiz.MedianPercent(0), c.expected.medianPercent, name + " MedianPercent");
        expectSame(quiz.MedianPointsEarned(0), c.expected.medianPoints, name + " MedianPointsEarned");
        EXPECT_EQ(quiz.UngradedTG(), c.expected.ungraded) << name;
    }
}

// --- Per-question statistics ---

namespace {

// The values are question numbers, counted from 1 in the order SetUp adds the questions. A new
// question needs an entry at the same place in both of SetUp's arrays, as its loop reads
// kQuestionCount entries from each.
enum : int32_t
{
    kMC = 1,
    kTF,
    kMatch,
    kSurvey,
    kMS,
    kEssay,
    kFree, // multiple choice worth 0 points
    kFill,
    kNumber,
    kUnanswered, // a survey nobody answered
    // Has to repeat the last question's value, so it moves when one is added at the end.
    kQuestionCount = kUnanswered
};

// Students A, B and C have finished; D has stopped and counts only where all students do.
class PerQuestion : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const int32_t types[] = {
            questionRecord::kMultipleChoice,
            questionRecord::kTrueFalse,
            questionRecord::kMatching,
            questionRecord::kSurvey,
            questionRecord::kMultipleSelect,
            questionRecord::kEssay,
            questionRecord::kMultipleChoice,
            questionRecord::kFillInTheBlank,
            questionRecord::kNumeric,
            questionRecord::kSurvey,
        };
        const double points[] = { 2, 1, 3, 1, 2, 4, 0, 1, 1, 1 };
        for (int i = 0; i < kQuestionCount; ++i) {
            auto q = quiz.AddQuestion();
            q->questionType = types[i];
            q->pointValue = points[i];
        }
        quiz.Question(kMC)->MCCorrectAnswer = 1;
        quiz.Question(kTF)->isTrue = 1;
        // Entries at the same index belong together; the students' matches below use these
        // indexes, counted from 0.
        quiz.Question(kMatch)->matches = { "a", "b", "c" };
        quiz.Question(kMatch)->matches2 = { "A", "B", "C" };
        quiz.Question(kSurvey)->SurveyChoices = { "low", "middle", "high" };
        quiz.Question(kMS)->MSCorrectAnswers = { 1, 3 };
        quiz.Question(kFree)->MCCorrectAnswer = 1;
        quiz.Question(kFill)->TACorrectAnswer = "x";
        quiz.Question(kNumber)->NumericCorrectAnswer = 5;

        // A answers rightly wherever an answer can be right, except for the numeric question,
        // which no student answers.
        auto a = quiz.AddStudent();
        a->SetMCAnswerGiven(kMC, 1);
        a->SetTrueFalseAnswer(kTF, 1);
        for (int left = 0; left < 3; ++left)
            a->SetMTAnswerGiven(kMatch, left, left);
        a->SetSVAnswerGiven(kSurvey, 0);
        a->SetMSAnswerGiven(kMS, choices({ 1, 3 }));
        a->SetTGPoints(kEssay, 4);
        a->SetMCAnswerGiven(kFree, 1);
        a->SetTAAnswerGiven(kFill, "x");

        auto b = quiz.AddStudent();
        b->SetMCAnswerGiven(kMC, 2);
        b->SetTrueFalseAnswer(kTF, 2);
        b->SetMTAnswerGiven(kMatch, 0, 0);
        // B swaps the last two pairs, leaving one of three right: 1 point of 3, or 33.33 percent.
        b->SetMTAnswerGiven(kMatch, 1, 2);
        b->SetMTAnswerGiven(kMatch, 2, 1);
        b->SetSVAnswerGiven(kSurvey, 2);
        b->SetMSAnswerGiven(kMS, choices({ 1, 2 }));
        b->SetTGPoints(kEssay, 1);

        auto c = quiz.AddStudent();
        c->SetMCAnswerGiven(kMC, 1);
        c->SetForceCorrect(kMC, 2); // the teacher's override counts: wrong
        c->SetMSAnswerGiven(kMS, choices({ 3 }));

        // D's answers would change the averages if unfinished students were let in, and they show
        // up in the counts that take everyone.
        auto d = quiz.AddStudent();
        d->CurrentStatus = -1;
        d->SetMCAnswerGiven(kMC, 1);
        d->SetTrueFalseAnswer(kTF, 2);
        d->SetSVAnswerGiven(kSurvey, 1);
        d->SetMSAnswerGiven(kMS, choices({ 1, 2, 3 }));
    }

    // GoogleTest makes a new fixture for each test, so a test may change the students without
    // affecting the others.
    Quiz quiz;
};

} // namespace

// Works on A, B and C, with an unanswered question counting as 0 points. For kMC the points 2, 0,
// 0 have mean 2/3 and squared differences 16/9, 4/9, 4/9, so the variance is 24/27; as percentages
// 100, 0, 0 it is 200000/90.
TEST_F(PerQuestion, AveragesDeviationsMediansAndCorrectCounts)
{
    const struct
    {
        int32_t question;
        double averagePoints;
        double deviationPoints;
        double medianPoints;
        double deviationPercent;
        double medianPercent;
        double averageMatches;
        // Partly right answers do not count: B's one match and C's single correct choice add
        // nothing. On kFree only A counts, although all three earn 0 of 0 points.
        int32_t correct;
    } cases[] = {
        // Points 2, 0, 0 (C's right answer is overridden to wrong).
        { kMC, 2.0 / 3, std::sqrt(24.0 / 27), 0, std::sqrt(200000.0 / 90), 0, 0, 1 },
        { kTF, 1.0 / 3, std::sqrt(6.0 / 27), 0, std::sqrt(200000.0 / 90), 0, 0, 1 },
        // Matches right 3, 1, 0; percentages unrounded (33.33...).
        { kMatch, 4.0 / 3, std::sqrt(14.0 / 9), 1, std::sqrt(140000.0 / 81), 100.0 / 3, 4.0 / 3, 1 },
        { kSurvey, 0, 0, 0, 0, 0, 0, 0 },
        // Points 2, 0 (one right, one wrong), 1.
        { kMS, 1, std::sqrt(2.0 / 3), 1, std::sqrt(5000.0 / 3), 50, 0, 1 },
        // Points 4, 1, 0 (ungraded).
        { kEssay, 5.0 / 3, std::sqrt(26.0 / 9), 1, std::sqrt(16250.0 / 9), 25, 0, 1 },
        // Worth 0 points: every question percentage is 0 / 0.
        { kFree, 0, 0, 0, kNaN, kNaN, 0, 1 },
    };
    for (const auto& c : cases) {
        const std::string name = "question " + std::to_string(c.question);
        expectSame(quiz.AveragePointsEarned(c.question), c.averagePoints, name + " AveragePointsEarned");
        expectSame(
            quiz.StandardDeviationPoints(c.question), c.deviationPoints, name + " StandardDeviationPoints");
        expectSame(quiz.MedianPointsEarned(c.question), c.medianPoints, name + " MedianPointsEarned");
        expectSame(quiz.StandardDeviationPercent(c.question), c.deviationPercent,
            name + " StandardDeviationPercent");
        expectSame(quiz.MedianPercent(c.question), c.medianPercent, name + " MedianPercent");
        expectSame(quiz.AverageMatchesCorrect(c.question), c.averageMatches, name + " AverageMatchesCorrect");
        EXPECT_EQ(quiz.NumberOfCorrectStudents(c.question), c.correct) << name;
    }
    // Past the last question this count answers 0, whereas the average and the median throw.
    EXPECT_EQ(quiz.NumberOfCorrectStudents(kQuestionCount + 1), 0);
    EXPECT_THROW(quiz.AveragePointsEarned(kQuestionCount + 1), OutOfBoundsException);
    EXPECT_THROW(quiz.MedianPercent(-1), OutOfBoundsException);
}

TEST_F(PerQuestion, ChoiceCountsTakeEveryStudent)
{
    const struct
    {
        int32_t question;
        // Multiple choice uses 0 for unanswered and surveys use -1, because 0 is already a
        // survey's first choice.
        int32_t choice;
        int32_t students;
    } cases[] = {
        { kMC, 1, 3 }, // A, C and the unfinished D
        { kMC, 2, 1 },
        { kMC, 0, 0 }, // nobody left it unanswered
        { kFree, 0, 3 }, // B, C and D left it unanswered
        { kTF, 1, 1 },
        { kTF, 2, 2 },
        { kSurvey, 0, 1 }, // survey choices are counted from 0
        { kSurvey, 1, 1 },
        { kSurvey, 2, 1 },
        { kUnanswered, -1, 4 },
        { kMS, 1, 3 }, // once per student, however many choices each picked
        { kMS, 2, 2 },
        { kMS, 3, 3 },
        { kMS, 4, 0 },
        { kMatch, 0, 0 },
        { kEssay, 0, 0 },
        { kFill, 0, 0 },
        { kNumber, 0, 0 },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quiz.NumOfStudentsAnsweringChoice(c.question, c.choice), c.students)
            << "question " << c.question << " choice " << c.choice;
    }
}

// Students without a survey answer are left out, so C does not lower the average: (1 + 3 + 2) / 3
// = 2. With nobody answering it is 0 / 0, and a question number outside the quiz gives 0 rather
// than throwing.
TEST_F(PerQuestion, SurveyAverages)
{
    const struct
    {
        int32_t question;
        double average;
    } cases[] = {
        { kSurvey, 2 }, // 1-based answers 1, 3 and the unfinished D's 2
        { kUnanswered, kNaN }, { 0, 0 }, { kQuestionCount + 1, 0 },
        { kMC, 0 }, // the type is not checked: four answered, each stored survey answer -1
    };
    for (const auto& c : cases)
        expectSame(quiz.AverageSurveyAnswer(c.question), c.average, "question " + std::to_string(c.question));
}

TEST_F(PerQuestion, NobodyFinished)
{
    for (int32_t n = 1; n <= quiz.StudentCount(); ++n)
        quiz.Student(n)->CurrentStatus = -1;
    // Includes kFree, whose percentage figures are NaN once somebody has finished; with an empty
    // list they must be plain 0, which EXPECT_EQ would not accept from a NaN.
    for (int32_t q = 1; q <= kQuestionCount; ++q) {
        EXPECT_EQ(quiz.AveragePointsEarned(q), 0) << q;
        EXPECT_EQ(quiz.AverageMatchesCorrect(q), 0) << q;
        EXPECT_EQ(quiz.StandardDeviationPercent(q), 0) << q;
        EXPECT_EQ(quiz.StandardDeviationPoints(q), 0) << q;
        EXPECT_EQ(quiz.MedianPercent(q), 0) << q;
        EXPECT_EQ(quiz.MedianPointsEarned(q), 0) << q;
        EXPECT_EQ(quiz.NumberOfCorrectStudents(q), 0) << q;
    }
    EXPECT_EQ(quiz.AveragePercent(), 0);
    EXPECT_EQ(quiz.UngradedTG(), 0);
    // The questions are not even looked at before the empty list answers.
    EXPECT_EQ(quiz.AveragePointsEarned(kQuestionCount + 1), 0);
    // What takes every student still sees them.
    EXPECT_EQ(quiz.NumOfStudentsAnsweringChoice(kMC, 1), 3);
    expectSame(quiz.AverageSurveyAnswer(kSurvey), 2, "survey");
}

TEST_F(PerQuestion, EssayAndSurveyCounts)
{
    EXPECT_EQ(quiz.NumberOfTG(), 1);
    // Counts questions, not answers, so the survey nobody answered is included.
    EXPECT_EQ(quiz.NumberOfSurvey(), 2);
    EXPECT_EQ(quiz.UngradedTG(), 1); // C's essay; the unfinished D's is not counted
}
