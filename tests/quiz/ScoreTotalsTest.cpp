/*
 * Checks the points a quiz offers, the points a student earns and the percentage made from the
 * two. The possible points depend on the student, because an essay joins the total only once that
 * student's essay is graded. Grades and answers are therefore set on student records, and the
 * totals are read back through both the quiz and the student.
 */
#include "platform/RuntimeException.h"
#include "questions/questionRecord.h"
#include "quiz/Quiz.h"
#include "students/studentRecord.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

std::shared_ptr<questionRecord> addQuestion(Quiz& quiz, int32_t type, double points)
{
    auto q = quiz.AddQuestion();
    q->questionType = type;
    q->pointValue = points;
    return q;
}

} // namespace

TEST(ScoreTotals, QuizWithoutQuestions)
{
    Quiz quiz;
    auto s = quiz.AddStudent();
    EXPECT_EQ(quiz.PointsPossible(false), 0);
    EXPECT_EQ(quiz.PointsPossible(true), 0);
    // The int32_t argument picks the overload that takes a student number; a bool picks the one
    // that leaves essays out or counts them in.
    EXPECT_EQ(quiz.PointsPossible(int32_t(1)), 0);
    EXPECT_EQ(quiz.PointsPossible(int32_t(99)), 0); // no student is looked up
    EXPECT_EQ(s->PointsEarned(), 0);
    // Zero earned of zero possible is not a number, and such a value equals nothing, itself
    // included, so it has to be tested with isnan.
    EXPECT_TRUE(std::isnan(s->Percentage()));
    EXPECT_EQ(quiz.NumberOfTG(), 0);
    EXPECT_EQ(quiz.NumberOfSurvey(), 0);
}

// The survey's point counts as possible from the start: 2 + 1 = 3 without the essay and 6 with it.
TEST(ScoreTotals, EssaysCountOnceGradedForThatStudent)
{
    Quiz quiz;
    addQuestion(quiz, questionRecord::kMultipleChoice, 2)->MCCorrectAnswer = 1;
    addQuestion(quiz, questionRecord::kEssay, 3);
    addQuestion(quiz, questionRecord::kSurvey, 1);
    auto first = quiz.AddStudent();
    auto second = quiz.AddStudent();
    first->SetMCAnswerGiven(1, 1);
    second->SetMCAnswerGiven(1, 1);

    EXPECT_EQ(quiz.PointsPossible(false), 3);
    EXPECT_EQ(quiz.PointsPossible(true), 6);
    EXPECT_EQ(quiz.PointsPossible(int32_t(1)), 3);
    EXPECT_EQ(quiz.NumberOfTG(), 1);
    EXPECT_EQ(quiz.NumberOfSurvey(), 1);

    // A grade of zero is still a grade, so the essay's 3 points become possible. This student's 2
    // points are now measured against 6, the other's against 3.
    second->SetTGPoints(2, 0);
    EXPECT_EQ(quiz.PointsPossible(int32_t(2)), 6);
    EXPECT_EQ(quiz.PointsPossible(int32_t(1)), 3); // reads the essay grade of that student only
    EXPECT_EQ(second->PointsEarned(), 2);
    EXPECT_DOUBLE_EQ(second->Percentage(), 33.3);
    EXPECT_DOUBLE_EQ(first->Percentage(), 66.7);

    second->SetTGPoints(2, -1.5); // graded -1 or lower counts as not graded
    EXPECT_EQ(quiz.PointsPossible(int32_t(2)), 3);
    // Student numbers run from 1 to the count, here 2, so both 3 and 0 are out of range.
    EXPECT_THROW(quiz.PointsPossible(int32_t(3)), OutOfBoundsException);
    EXPECT_THROW(quiz.PointsPossible(int32_t(0)), OutOfBoundsException);
}

TEST(ScoreTotals, Percentages)
{
    const struct
    {
        double earned;
        double possible;
        // Rounded to one decimal: 1 of 16 is 6.25 and becomes 6.3. The grade of -0.5 lies above
        // -1, so it still counts as graded and gives -12.5.
        double percentage;
    } cases[] = {
        { 2.5, 3, 83.3 },
        { 2, 3, 66.7 },
        { 7, 8, 87.5 },
        { 3, 3, 100 },
        { -0.5, 4, -12.5 },
        { 0, 4, 0 },
        { 1, 16, 6.3 },
    };
    for (const auto& c : cases) {
        // One essay question carries the possible points, graded with the earned points.
        Quiz quiz;
        addQuestion(quiz, questionRecord::kEssay, c.possible);
        auto s = quiz.AddStudent();
        s->SetTGPoints(1, c.earned);
        EXPECT_DOUBLE_EQ(s->PointsEarned(), c.earned);
        EXPECT_DOUBLE_EQ(s->Percentage(), c.percentage) << c.earned << " of " << c.possible;
    }
}

TEST(ScoreTotals, NothingPossibleIsNoFiniteValue)
{
    Quiz quiz;
    addQuestion(quiz, questionRecord::kEssay, 2);
    addQuestion(quiz, questionRecord::kMultipleChoice, 0)->MCCorrectAnswer = 1;
    auto s = quiz.AddStudent();
    EXPECT_EQ(quiz.PointsPossible(int32_t(1)), 0);
    EXPECT_TRUE(std::isnan(s->Percentage()));
    // A force-correct award over nothing possible.
    s->SetForceCorrect(2, 250);
    EXPECT_EQ(s->PointsEarned(), 1.5);
    // 1.5 over zero is infinite rather than not a number, and it keeps its sign, which the next
    // line checks.
    EXPECT_TRUE(std::isinf(s->Percentage()));
    EXPECT_GT(s->Percentage(), 0);
}

TEST(ScoreTotals, DeductionsMakeANegativeTotal)
{
    Quiz quiz;
    quiz.doDeductWrong = true;
    quiz.deductWrongAmount = 1;
    for (int i = 0; i < 4; ++i)
        addQuestion(quiz, questionRecord::kTrueFalse, 1)->isTrue = 1;
    auto s = quiz.AddStudent();
    // The right answer is 1, so this one is wrong and costs a point. The total is not held at
    // zero: -1 of 4 gives -25 percent.
    s->SetTrueFalseAnswer(1, 2);
    EXPECT_EQ(s->PointsEarned(), -1); // questions 2 to 4 are unanswered: wrong, but free
    EXPECT_DOUBLE_EQ(s->Percentage(), -25);
}

TEST(ScoreTotals, RecordWithoutQuiz)
{
    // Built directly and not through AddStudent, so it belongs to no quiz; both totals throw
    // instead of returning zero.
    studentRecord orphan;
    EXPECT_THROW(orphan.PointsEarned(), NilObjectException);
    EXPECT_THROW(orphan.Percentage(), NilObjectException);
}
