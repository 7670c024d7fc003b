/*
 * Checks how a student record turns stored answers into three results: answered or not, right or
 * wrong, and points earned. A table of small cases drives the first test. Each row shapes a fresh
 * one-question quiz, and the results are read with the override honoured and again with it
 * ignored. The later tests cover totals over a whole quiz, ungraded essays, bad question numbers,
 * a record without a quiz, and choice numbers far out of range. Question numbers start at 1, so
 * the table always asks about question 1.
 */
#include "platform/RuntimeException.h"
#include "questions/questionRecord.h"
#include "quiz/Quiz.h"
#include "streams/BoxedArrays.h"
#include "students/studentRecord.h"
#include "support/EveryQuestionType.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using Shape = std::function<void(Quiz&, questionRecord&, studentRecord&)>;

// One row of the table: shape prepares the quiz, and the other fields hold the expected results.
// Rows are filled by position, so the field order matters; swapping answered and correct would
// still compile.
struct GradeCase
{
    // Printed when an expectation fails, because all rows run through the same lines of test code.
    const char* name;
    // Runs after the question and the student have been added, so it edits existing records and
    // has to set the question type itself.
    Shape shape;
    // Independent of correct: a question can be right without an answer, as the row for multiple
    // choice without a correct choice shows.
    bool answered;
    bool correct;
    // Can be negative, when a deduction or an override takes points away.
    double points;
    // With the override ignored.
    bool correctByAnswer;
    // Differs from points only in rows that call SetForceCorrect, and not in all of those: essays
    // and surveys give the same value either way.
    double pointsByAnswer;
};

// Turns on the cost of a wrong answer. Type 0 takes the amount as points, type 1 as a percentage,
// so 50 on a 2-point question costs 1. The codes run the opposite way to those of partial().
void deduct(Quiz& quiz, int32_t type, double amount)
{
    quiz.doDeductWrong = true;
    quiz.deductWrongType = type;
    quiz.deductWrongAmount = amount;
}

// Gives the question four choices, numbered from 1 and labelled A to D. Passing 0 as correct names
// none of them, which makes a question without a right choice.
void multipleChoice(questionRecord& q, int32_t correct)
{
    q.questionType = questionRecord::kMultipleChoice;
    for (int n = 1; n <= 4; ++n)
        q.SetChoice(n, QString(QChar(u'A' + n - 1)));
    q.MCCorrectAnswer = correct;
}

// Left item k belongs with right item k, both counted from 0, so an answer is right when its two
// numbers are equal. With 0 pairs both lists stay empty.
void matching(questionRecord& q, int pairs)
{
    q.questionType = questionRecord::kMatching;
    for (int k = 0; k < pairs; ++k) {
        q.matches.append(QStringLiteral("L%1").arg(k));
        q.matches2.append(QStringLiteral("R%1").arg(k));
    }
}

// Stores a new list as the answer to question 1. A row that doesn't call this leaves the
// multiple-select question without an answer.
void choose(studentRecord& s, QList<int32_t> choices)
{
    auto list = std::make_shared<integerArray>();
    list->integers = std::move(choices);
    s.SetMSAnswerGiven(1, list);
}

// Full credit runs from 9.5 to 10.5: the allowance applies on both sides of 10 and is an absolute
// amount unless NumericFullAllowIsPercent is set.
void numeric(questionRecord& q)
{
    q.questionType = questionRecord::kNumeric;
    q.NumericCorrectAnswer = 10;
    q.NumericFullAllow = 0.5;
}

// Adds a wider band for part of the credit, 9 to 11 around a correct answer of 10. Award type 0 is
// a percentage of the question's value, type 1 is plain points.
void partial(questionRecord& q, int32_t awardType, double award)
{
    q.NumericPartialDoAllow = true;
    q.NumericPartialAllow = 1;
    q.NumericPartialAwardType = awardType;
    q.NumericPartialAwardAmt = award;
}

// Rows start from a question worth 1 point with no deduction, so shape states only what differs.
// Where an override code is an award, it stands for (code - 100) / 100 points: 150 gives 0.5, 250
// gives 1.5 and 50 gives -0.5.
const GradeCase kCases[] = {
    // Multiple choice, deductions and overrides.
    { "mc right",
        [](Quiz&, questionRecord& q, studentRecord& s) {
            multipleChoice(q, 2);
            s.SetMCAnswerGiven(1, 2);
        },
        true, true, 1, true, 1 },
    { "mc wrong, no deduction",
        [](Quiz&, questionRecord& q, studentRecord& s) {
            multipleChoice(q, 2);
            s.SetMCAnswerGiven(1, 3);
        },
        true, false, 0, false, 0 },
    { "mc wrong, deduct 0.25",
        [](Quiz& z, questionRecord& q, studentRecord& s) {
            deduct(z, 0, 0.25);
            multipleChoice(q, 2);
            s.SetMCAnswerGiven(1, 3);
        },
        true, false, -0.25, false, -0.25 },
    { "mc wrong, deduct 50% of 2",
        [](Quiz& z, questionRecord& q, studentRecord& s) {
            deduct(z, 1, 50);
            multipleChoice(q, 2);
            q.pointValue = 2;
            s.SetMCAnswerGiven(1, 3);
        },
        true, false, -1, false, -1 },
    { "mc unanswered never costs",
        [](Quiz& z, questionRecord& q, studentRecord&) {
            // The deduction is on, yet the result is 0, because a question left open has no wrong
            // answer to charge for.
            deduct(z, 0, 0.25);
            multipleChoice(q, 2);
        },
        false, false, 0, false, 0 },
    { "mc without a correct choice is right unanswered",
        [](Quiz&, questionRecord& q, studentRecord&) { multipleChoice(q, 0); }, false, true, 1, true, 1 },
    { "mc override 1 on unanswered",
        [](Quiz& z, questionRecord& q, studentRecord& s) {
            deduct(z, 0, 0.25);
            multipleChoice(q, 2);
            // Code 1 makes the question right at full value. DidAnswer stays false, as the
            // override doesn't supply an answer.
            s.SetForceCorrect(1, 1);
        },
        false, true, 1, false, 0 },
    { "mc override 2 on unanswered",
        [](Quiz& z, questionRecord& q, studentRecord& s) {
            deduct(z, 0, 0.25);
            multipleChoice(q, 2);
            // Code 2 marks the question wrong, but the deduction still needs a given answer, so
            // the points stay 0. The next row has an answer and loses 0.25.
            s.SetForceCorrect(1, 2);
        },
        false, false, 0, false, 0 },
    { "mc override 2 on a right answer",
        [](Quiz& z, questionRecord& q, studentRecord& s) {
            deduct(z, 0, 0.25);
            multipleChoice(q, 2);
            s.SetMCAnswerGiven(1, 2);
            s.SetForceCorrect(1, 2);
        },
        true, false, -0.25, true, 1 },
    { "mc override 1 on a wrong answer",
        [](Quiz& z, questionRecord& q, studentRecord& s) {
            deduct(z, 0, 0.25);
            multipleChoice(q, 2);
            s.SetMCAnswerGiven(1, 4);
            s.SetForceCorrect(1, 1);
        },
        true, true, 1, false, -0.25 },
    { "mc override 150 on a 1-point question",
        [](Quiz&, questionRecord& q, studentRecord& s) {
            multipleChoice(q, 2);
            // The award of 0.5 is below the value of 1, so the question isn't right. In the next
            // row the value is 0.5, and the same award counts as right.
            s.SetForceCorrect(1, 150);
        },
        false, false, 0.5, false, 0 },
    { "mc override 150 on a half-point question",
        [](Quiz&, questionRecord& q, studentRecord& s) {
            multipleChoice(q, 2);
            q.pointValue = 0.5;
            s.SetForceCorrect(1, 150);
        },
        false, true, 0.5, false, 0 },
    { "mc override 50 is a negative award",
        [](Quiz&, questionRecord& q, studentRecord& s) {
            multipleChoice(q, 2);
            s.SetForceCorrect(1, 50);
        },
        false, false, -0.5, false, 0 },
    // Fill in the blank.
    { "fill in right",
        [](Quiz&, questionRecord& q, studentRecord& s) {
            q.questionType = 2;
            q.TACorrectAnswer = QStringLiteral("Paris");
            // Differs from the correct text in case, outer blanks and a full stop, and none of
            // these spoils the match.
            s.SetTAAnswerGiven(1, QStringLiteral(" paris. "));
        },
        true, true, 1, true, 1 },
    { "fill in blanks count as answered",
        [](Quiz& z, questionRecord& q, studentRecord& s) {
            deduct(z, 0, 0.25);
            q.questionType = 2;
            q.TACorrectAnswer = QStringLiteral("Paris");
            // Two blanks are still stored text, so the question is answered and the deduction
            // applies. Numeric text that is no number is treated the other way, as no answer.
            s.SetTAAnswerGiven(1, QStringLiteral("  "));
        },
        true, false, -0.25, false, -0.25 },
    { "fill in by sound",
        [](Quiz&, questionRecord& q, studentRecord& s) {
            q.questionType = 2;
            q.TAAnswerType = 101;
            q.TACorrectAnswer = QStringLiteral("Smith");
            s.SetTAAnswerGiven(1, QStringLiteral("Smyth"));
        },
        true, true, 1, true, 1 },
    { "fill in override 250",
        [](Quiz&, questionRecord& q, studentRecord& s) {
            q.questionType = 2;
            q.TACorrectAnswer = QStringLiteral("Paris");
            // The award of 1.5 is more than the question's value of 1: it isn't capped, and the
            // question counts as right.
            s.SetForceCorrect(1, 250);
        },
        false, true, 1.5, false, 0 },
    // Essays: the override plays no part.
    { "essay ungraded",
        [](Quiz&, questionRecord& q, studentRecord& s) {
            q.questionType = 3;
            // An essay with text but no grade is answered and earns 0; the -1 that marks it as
            // ungraded must not leak into the points.
            s.SetTGAnswerGiven(1, QStringLiteral("text"));
        },
        true, false, 0, false, 0 },
    { "essay half of 1",
        [](Quiz&, questionRecord& q, studentRecord& s) {
            q.questionType = 3;
            // Points without text: the essay earns its 0.5 though it isn't answered, and it isn't
            // right because 0.5 is below the value of 1.
            s.SetTGPoints(1, 0.5);
        },
        false, false, 0.5, false, 0.5 },
    { "essay full",
        [](Quiz&, questionRecord& q, studentRecord& s) {
            q.questionType = 3;
            s.SetTGPoints(1, 1);
            // Code 2 would make a multiple-choice question wrong. Here the points given decide, so
            // the essay stays right.
            s.SetForceCorrect(1, 2);
        },
        false, true, 1, true, 1 },
    { "essay graded below -1 is used as it is",
        [](Quiz&, questionRecord& q, studentRecord& s) {
            q.questionType = 3;
            // Only -1 itself stands for ungraded, so -2 passes through as an award.
            s.SetTGPoints(1, -2);
        },
        false, false, -2, false, -2 },
    // True or false.
    { "tf right",
        [](Quiz&, questionRecord& q, studentRecord& s) {
            q.questionType = 4;
            // isTrue and the student's answer share one set of codes and are right when equal.
            // Both are 0 when unset, which is why the last row of this group is right without an
            // answer.
            q.isTrue = 2;
            s.SetTrueFalseAnswer(1, 2);
        },
        true, true, 1, true, 1 },
    { "tf wrong deducted",
        [](Quiz& z, questionRecord& q, studentRecord& s) {
            deduct(z, 0, 0.5);
            q.questionType = 4;
            q.isTrue = 2;
            s.SetTrueFalseAnswer(1, 1);
        },
        true, false, -0.5, false, -0.5 },
    { "tf without an answer specified is right unanswered",
        [](Quiz&, questionRecord& q, studentRecord&) { q.questionType = 4; }, false, true, 1, true, 1 },
    // Matching: every override code is a points value.
    { "matching 3 of 4 right, no deduction",
        [](Quiz&, questionRecord& q, studentRecord& s) {
            matching(q, 4);
            s.SetMTAnswerGiven(1, 0, 0);
            s.SetMTAnswerGiven(1, 1, 1);
            s.SetMTAnswerGiven(1, 2, 2);
            // Right item 0 is already used by left item 0; the repeat is simply a wrong pair. Each
            // of the four pairs is worth 0.25, so three right ones make 0.75.
            s.SetMTAnswerGiven(1, 3, 0);
        },
        true, false, 0.75, false, 0.75 },
    { "matching 3 of 4 right, deduct 0.25",
        [](Quiz& z, questionRecord& q, studentRecord& s) {
            // The amount is taken once for each wrong pair: 0.75 - 0.25 = 0.5.
            deduct(z, 0, 0.25);
            matching(q, 4);
            s.SetMTAnswerGiven(1, 0, 0);
            s.SetMTAnswerGiven(1, 1, 1);
            s.SetMTAnswerGiven(1, 2, 2);
            s.SetMTAnswerGiven(1, 3, 0);
        },
        true, false, 0.5, false, 0.5 },
    { "matching 3 of 4 right, deduct 50%",
        [](Quiz& z, questionRecord& q, studentRecord& s) {
            // The percentage applies to the share of one pair, not to the whole question: 50% of
            // 0.25 is 0.125, and 0.75 - 0.125 = 0.625.
            deduct(z, 1, 50);
            matching(q, 4);
            s.SetMTAnswerGiven(1, 0, 0);
            s.SetMTAnswerGiven(1, 1, 1);
            s.SetMTAnswerGiven(1, 2, 2);
            s.SetMTAnswerGiven(1, 3, 0);
        },
        true, false, 0.625, false, 0.625 },
    { "matching all wrong has no floor",
        [](Quiz& z, questionRecord& q, studentRecord& s) {
            // Four wrong pairs at 0.5 each give -2, which is below the negative of the question's
            // value. Multiple select, by contrast, stops at 0.
            deduct(z, 0, 0.5);
            matching(q, 4);
            s.SetMTAnswerGiven(1, 0, 1);
            s.SetMTAnswerGiven(1, 1, 0);
            s.SetMTAnswerGiven(1, 2, 3);
            s.SetMTAnswerGiven(1, 3, 2);
        },
        true, false, -2, false, -2 },
    { "matching unmatched item costs nothing",
        [](Quiz& z, questionRecord& q, studentRecord& s) {
            deduct(z, 0, 0.5);
            matching(q, 2);
            s.SetMTAnswerGiven(1, 0, 0);
            // A right item of -1 means unmatched: it neither earns nor costs, so one right pair of
            // two leaves 0.5.
            s.SetMTAnswerGiven(1, 1, -1);
        },
        true, false, 0.5, false, 0.5 },
    { "matching all right",
        [](Quiz&, questionRecord& q, studentRecord& s) {
            matching(q, 2);
            s.SetMTAnswerGiven(1, 0, 0);
            s.SetMTAnswerGiven(1, 1, 1);
        },
        true, true, 1, true, 1 },
    { "matching without pairs", [](Quiz&, questionRecord& q, studentRecord&) { matching(q, 0); }, false, true,
        0, true, 0 },
    { "matching override 1 is -0.99",
        [](Quiz&, questionRecord& q, studentRecord& s) {
            matching(q, 2);
            s.SetMTAnswerGiven(1, 0, 0);
            s.SetMTAnswerGiven(1, 1, 1);
            // Code 1 has no special meaning for matching: (1 - 100) / 100 = -0.99, and the
            // question turns wrong although both pairs are right.
            s.SetForceCorrect(1, 1);
        },
        true, false, -0.99, true, 1 },
    { "matching override 300",
        [](Quiz&, questionRecord& q, studentRecord& s) {
            matching(q, 2);
            s.SetForceCorrect(1, 300);
        },
        false, true, 2, false, 0 },
    // Multiple select: a wrong choice costs a share, never below 0.
    { "ms 1,2,5 of 1,2,3 worth 3",
        [](Quiz&, questionRecord& q, studentRecord& s) {
            q.questionType = 6;
            q.pointValue = 3;
            q.MSCorrectAnswers = { 1, 2, 3 };
            // Each correct choice is worth 3 / 3 = 1. Choices 1 and 2 earn 2, the wrong 5 takes
            // one share back, and 1 point is left. The question isn't right because 3 is missing.
            choose(s, { 1, 2, 5 });
        },
        true, false, 1, false, 1 },
    { "ms 4,5 of 1,2,3 is 0 not -2",
        [](Quiz& z, questionRecord& q, studentRecord& s) {
            // The quiz's deduction doesn't show in the result: two wrong choices would give -2 by
            // shares, and the floor raises that to 0.
            deduct(z, 0, 1);
            q.questionType = 6;
            q.pointValue = 3;
            q.MSCorrectAnswers = { 1, 2, 3 };
            choose(s, { 4, 5 });
        },
        true, false, 0, false, 0 },
    { "ms every choice is right and earns 0",
        [](Quiz&, questionRecord& q, studentRecord& s) {
            q.questionType = 6;
            q.pointValue = 3;
            q.MSCorrectAnswers = { 1, 2, 3 };
            // Being right only asks that no correct choice is missing, while points also charge
            // for extras: 3 earned less 3 wrong shares is 0.
            choose(s, { 1, 2, 3, 4, 5, 6 });
        },
        true, true, 0, true, 0 },
    { "ms exact",
        [](Quiz&, questionRecord& q, studentRecord& s) {
            q.questionType = 6;
            q.pointValue = 3;
            q.MSCorrectAnswers = { 3, 1 };
            // The same choices in another order still match, so the lists are compared as sets of
            // numbers, not position by position.
            choose(s, { 1, 3 });
        },
        true, true, 3, true, 3 },
    { "ms without correct choices",
        [](Quiz&, questionRecord& q, studentRecord& s) {
            q.questionType = 6;
            q.pointValue = 0;
            // No correct choice can be missing from the answer, so the question is right even with
            // 1 chosen.
            choose(s, { 1 });
        },
        true, true, 0, true, 0 },
    { "ms override 1 counts right and earns -0.99",
        [](Quiz&, questionRecord& q, studentRecord& s) {
            q.questionType = 6;
            q.MSCorrectAnswers = { 1 };
            // Code 1 is read in two ways here: as right for correctness, but as (1 - 100) / 100 =
            // -0.99 for points.
            s.SetForceCorrect(1, 1);
        },
        false, true, -0.99, false, 0 },
    { "ms override 2 is -0.98",
        [](Quiz&, questionRecord& q, studentRecord& s) {
            q.questionType = 6;
            q.MSCorrectAnswers = { 1 };
            choose(s, { 1 });
            s.SetForceCorrect(1, 2);
        },
        true, false, -0.98, true, 1 },
    // Numeric: full and partial credit, the slack, text that is no number.
    { "numeric 9.5",
        [](Quiz&, questionRecord& q, studentRecord& s) {
            numeric(q);
            s.SetNumericAnswerGiven(1, QStringLiteral("9.5"));
        },
        true, true, 1, true, 1 },
    { "numeric 10.50000000005 within the slack",
        [](Quiz&, questionRecord& q, studentRecord& s) {
            numeric(q);
            // This is 0.00000000005 past the limit of 10.5 and still accepted; the next row is
            // 0.0000000002 past it and isn't. The slack lies between the two.
            s.SetNumericAnswerGiven(1, QStringLiteral("10.50000000005"));
        },
        true, true, 1, true, 1 },
    { "numeric 10.5000000002 outside",
        [](Quiz& z, questionRecord& q, studentRecord& s) {
            deduct(z, 0, 0.25);
            numeric(q);
            s.SetNumericAnswerGiven(1, QStringLiteral("10.5000000002"));
        },
        true, false, -0.25, false, -0.25 },
    { "numeric partial 50% of 4",
        [](Quiz&, questionRecord& q, studentRecord& s) {
            numeric(q);
            q.pointValue = 4;
            // The answer 10.8 is 0.8 away from 10, outside the full band and inside the partial
            // one. It earns 50% of 4, which is 2, but partial credit doesn't make the question
            // right.
            partial(q, 0, 50);
            s.SetNumericAnswerGiven(1, QStringLiteral("10.8"));
        },
        true, false, 2, false, 2 },
    { "numeric partial 1.5 points",
        [](Quiz&, questionRecord& q, studentRecord& s) {
            numeric(q);
            q.pointValue = 4;
            // The award is 1.5 points as given, not scaled by the value of 4. At 9.2 the answer is
            // 0.8 away on the lower side.
            partial(q, 1, 1.5);
            s.SetNumericAnswerGiven(1, QStringLiteral("9.2"));
        },
        true, false, 1.5, false, 1.5 },
    { "numeric beyond the partial range",
        [](Quiz& z, questionRecord& q, studentRecord& s) {
            deduct(z, 0, 0.25);
            numeric(q);
            partial(q, 1, 1.5);
            // At 2 away from 10 the answer misses both bands, so the deduction applies instead of
            // the award.
            s.SetNumericAnswerGiven(1, QStringLiteral("12"));
        },
        true, false, -0.25, false, -0.25 },
    { "numeric text that is no number never costs",
        [](Quiz& z, questionRecord& q, studentRecord& s) {
            deduct(z, 0, 0.25);
            numeric(q);
            s.SetNumericAnswerGiven(1, QStringLiteral("ten"));
        },
        false, false, 0, false, 0 },
    { "numeric text that is no number reads as 0",
        [](Quiz&, questionRecord& q, studentRecord& s) {
            numeric(q);
            q.NumericCorrectAnswer = 0;
            // Unreadable text has the value 0, which happens to equal the correct answer here. The
            // question is right and still counts as unanswered.
            s.SetNumericAnswerGiven(1, QStringLiteral("zero"));
        },
        false, true, 1, true, 1 },
    { "numeric with spaces and an exponent",
        [](Quiz&, questionRecord& q, studentRecord& s) {
            numeric(q);
            s.SetNumericAnswerGiven(1, QStringLiteral(" 1e1 "));
        },
        true, true, 1, true, 1 },
    { "numeric empty",
        [](Quiz& z, questionRecord& q, studentRecord&) {
            deduct(z, 0, 0.25);
            numeric(q);
        },
        false, false, 0, false, 0 },
    { "numeric negative value with a percentage",
        [](Quiz&, questionRecord& q, studentRecord& s) {
            numeric(q);
            q.NumericCorrectAnswer = -20;
            q.NumericFullAllow = 5;
            // 5% of 20 is 1, so -21 to -19 is accepted and -19 sits on the edge. The allowance
            // comes from the size of the value; a signed 5% of -20 would be -1, which no distance
            // could meet.
            q.NumericFullAllowIsPercent = true;
            s.SetNumericAnswerGiven(1, QStringLiteral("-19"));
        },
        true, true, 1, true, 1 },
    { "numeric override 2",
        [](Quiz& z, questionRecord& q, studentRecord& s) {
            deduct(z, 0, 0.25);
            numeric(q);
            s.SetNumericAnswerGiven(1, QStringLiteral("10"));
            // Numeric reads code 2 as multiple choice does, as wrong with the deduction of 0.25,
            // and not as an award of -0.98.
            s.SetForceCorrect(1, 2);
        },
        true, false, -0.25, true, 1 },
    // Surveys and unknown types.
    { "survey answered",
        [](Quiz&, questionRecord& q, studentRecord& s) {
            q.questionType = 8;
            q.SurveyChoices = { QStringLiteral("a") };
            // Survey choices count from 0, so 0 is a real answer. The override is ignored, and the
            // survey is neither right nor worth points.
            s.SetSVAnswerGiven(1, 0);
            s.SetForceCorrect(1, 1);
        },
        true, false, 0, false, 0 },
    { "survey unanswered", [](Quiz&, questionRecord& q, studentRecord&) { q.questionType = 8; }, false, false,
        0, false, 0 },
    { "unknown type",
        [](Quiz&, questionRecord& q, studentRecord& s) {
            // One past the last known type: even override 1 leaves it unanswered, not right and
            // worth 0.
            q.questionType = questionRecord::kLastType + 1;
            s.SetForceCorrect(1, 1);
        },
        false, false, 0, false, 0 },
};

} // namespace

TEST(StudentGrading, EveryQuestionType)
{
    QList<int32_t> types;
    for (const GradeCase& c : kCases) {
        // A new quiz for each row keeps deductions and answers from carrying over into the next
        // one.
        Quiz quiz;
        auto q = quiz.AddQuestion();
        auto s = quiz.AddStudent();
        c.shape(quiz, *q, *s);
        // Read after shape has run, since that is where the type is set.
        types.append(q->questionType);
        EXPECT_EQ(s->DidAnswer(1), c.answered) << c.name;
        // The flag false honours the override; true ignores it and judges the answer alone.
        EXPECT_EQ(s->QuestionIsCorrect(1, false), c.correct) << c.name;
        EXPECT_DOUBLE_EQ(s->PointsEarned(1, false), c.points) << c.name;
        EXPECT_EQ(s->QuestionIsCorrect(1, true), c.correctByAnswer) << c.name;
        EXPECT_DOUBLE_EQ(s->PointsEarned(1, true), c.pointsByAnswer) << c.name;
    }
    // Fails when a question type has no row above, so a new type needs a case in the table. The
    // lambda returns its argument because the list already holds type numbers.
    EXPECT_EQ(TypesWithoutACase(types, [](int32_t type) { return type; }), QList<int32_t> {});
}

// Checks the totals over 14 questions. Numbers follow the order of the add calls, so a question
// inserted in the middle shifts the numbers used in the later answers and comments.
TEST(StudentGrading, CountsOverAQuiz)
{
    Quiz quiz;
    auto add = [&](int32_t type) {
        auto q = quiz.AddQuestion();
        q->questionType = type;
        return q;
    };
    // The student joins while the quiz is still empty; answers to questions added later are stored
    // under their numbers.
    auto s = quiz.AddStudent();
    multipleChoice(*add(1), 1); // 1 right
    s->SetMCAnswerGiven(1, 1);
    multipleChoice(*add(1), 1); // 2 wrong
    s->SetMCAnswerGiven(2, 2);
    multipleChoice(*add(1), 1); // 3 unanswered, wrong
    add(2)->TACorrectAnswer = QStringLiteral("x"); // 4 unanswered
    add(3); // 5 essay ungraded, unanswered
    add(3); // 6 essay graded, answered
    s->SetTGAnswerGiven(6, QStringLiteral("essay"));
    s->SetTGPoints(6, 1);
    add(4); // 7 tf unanswered, right (isTrue 0)
    matching(*add(5), 3); // 8 matching with one item unmatched: answered, yet counted unanswered
    s->SetMTAnswerGiven(8, 0, 0);
    s->SetMTAnswerGiven(8, 1, 1);
    s->SetMTAnswerGiven(8, 2, -1);
    matching(*add(5), 2); // 9 matching with no map at all: unanswered, not counted
    add(6)->MSCorrectAnswers = { 1 }; // 10 multiple select unanswered
    numeric(*add(7)); // 11 numeric that is no number
    s->SetNumericAnswerGiven(11, QStringLiteral("abc"));
    add(8); // 12 survey unanswered
    add(8); // 13 survey answered
    s->SetSVAnswerGiven(13, 0);
    add(0); // 14 type not set: never unanswered, never counted

    // For matching, DidAnswer and NumUnanswered disagree in both directions on 8 and 9, so neither
    // can be worked out from the other.
    EXPECT_FALSE(s->DidAnswer(9));
    EXPECT_TRUE(s->DidAnswer(8));
    // Unanswered: 3, 4, 5, 7, 8, 10, 11, 12.
    EXPECT_EQ(s->NumUnanswered(), 8);
    // Right: 1, 7. Wrong: 2, 3, 4, 8, 9 (no pairs matched), 10, 11, 14.
    EXPECT_EQ(s->QuestionsCorrect(), 2);
    // The same total as the unanswered count, but a different set: 2, 9 and 14 are wrong without
    // being counted unanswered, while 5, 7 and 12 are the reverse.
    EXPECT_EQ(s->QuestionsIncorrect(), 8);
    // Essays and surveys are left out of both counts.
    EXPECT_EQ(s->QuestionsCorrect() + s->QuestionsIncorrect(), quiz.QuestionCount() - 4);
    EXPECT_EQ(s->UngradedTG(), 1);
}

// Question 1 keeps the -1 of a new record and is the one counted. A check for points below 0 would
// also count question 2 with its -1.5.
TEST(StudentGrading, UngradedMeansExactlyMinusOne)
{
    Quiz quiz;
    for (int i = 0; i < 3; ++i)
        quiz.AddQuestion()->questionType = questionRecord::kEssay;
    auto s = quiz.AddStudent();
    s->SetTGPoints(2, -1.5);
    s->SetTGPoints(3, 0);
    EXPECT_EQ(s->UngradedTG(), 1);
}

TEST(StudentGrading, QuestionNumbersAndQuizAreChecked)
{
    Quiz quiz;
    quiz.AddQuestion()->questionType = 1;
    auto s = quiz.AddStudent();
    // With one question, 1 is the only valid number; these lie just below, just above and on the
    // negative side.
    for (const int32_t bad : { 0, 2, -1 }) {
        EXPECT_THROW(s->DidAnswer(bad), OutOfBoundsException) << bad;
        EXPECT_THROW(s->QuestionIsCorrect(bad, false), OutOfBoundsException) << bad;
        EXPECT_THROW(s->PointsEarned(bad, false), OutOfBoundsException) << bad;
    }
    // A record created outside a quiz has nothing to look questions up in, so it fails with
    // NilObjectException before any number is judged out of bounds.
    studentRecord orphan;
    EXPECT_THROW(orphan.DidAnswer(1), NilObjectException);
    EXPECT_THROW(orphan.NumUnanswered(), NilObjectException);
    EXPECT_THROW(orphan.QuestionsCorrect(), NilObjectException);
    EXPECT_THROW(orphan.UngradedTG(), NilObjectException);
}

TEST(StudentGrading, ChoiceNumbersFromAPeerAreOnlyCompared)
{
    // Choice and item numbers far outside the question's lists are judged wrong, never read.
    Quiz quiz;
    auto mc = quiz.AddQuestion();
    multipleChoice(*mc, 2);
    auto mt = quiz.AddQuestion();
    matching(*mt, 2);
    auto ms = quiz.AddQuestion();
    ms->questionType = 6;
    // The correct list itself holds numbers that name no choice, and they still count when the
    // answer holds them too.
    ms->MSCorrectAnswers = { 1, -7, 400 };
    auto s = quiz.AddStudent();
    s->SetMCAnswerGiven(1, 1000000);
    // Left item 0 exists but right item 99999 doesn't; the next line has a left item, 77, that
    // doesn't exist. Neither earns points.
    s->SetMTAnswerGiven(2, 0, 99999);
    s->SetMTAnswerGiven(2, 77, 1);
    auto chosen = std::make_shared<integerArray>();
    chosen->integers = { -7, 400, 1, 2147483647 };
    s->SetMSAnswerGiven(3, chosen);
    EXPECT_FALSE(s->QuestionIsCorrect(1, false));
    EXPECT_FALSE(s->QuestionIsCorrect(2, false));
    EXPECT_DOUBLE_EQ(s->PointsEarned(2, false), 0);
    EXPECT_TRUE(s->QuestionIsCorrect(3, false));
    // Each of the three correct numbers is worth 1/3. All three are chosen along with one wrong
    // one, so 3/3 - 1/3 leaves 2/3.
    EXPECT_DOUBLE_EQ(s->PointsEarned(3, false), 2.0 / 3);
}
