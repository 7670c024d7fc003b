/*
 * Checks the text that GetCorrectAnswer gives as a question's correct answer, from multiple choice
 * to survey, and for a type number past the last one. The main test runs a table: a case's
 * function shapes a fresh question and student, then the question is asked for its text, with or
 * without that student and in the long or short form. The tests after it pin what a table of texts
 * can't show: that the call reorders the question's own list of correct choices, that choice
 * numbers out of range give an empty text, and that matching lists of unequal length throw.
 */
#include "platform/RuntimeException.h"
#include "questions/questionRecord.h"
#include "quiz/Quiz.h"
#include "students/studentRecord.h"
#include "support/EveryQuestionType.h"
#include "support/QtPrinters.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// One quiz with one question and one student; each case shapes the question (and the student).
struct Fixture
{
    // Must stay the first member: members are initialised in the order they are declared, and the
    // two below are made by calls on this quiz.
    Quiz quiz;
    std::shared_ptr<questionRecord> q = quiz.AddQuestion();
    std::shared_ptr<studentRecord> s = quiz.AddStudent();
};

// A row of the table: how to set up the question and student, how to ask for the text, and the
// exact text due.
struct TextCase
{
    const char* name;
    // Runs after the question and the student are both in the quiz, so it can set grades and
    // answers on the student as well as fields on the question.
    std::function<void(questionRecord&, studentRecord&)> shape;
    bool withStudent;
    bool shortForm;
    QString expected;
};

// Stores the texts as choices 1, 2, 3 and so on, in list order.
void setChoices(questionRecord& q, const QStringList& texts)
{
    // The list counts from 0 and the choices from 1, hence n + 1: "Red" at index 0 becomes choice
    // 1.
    for (int n = 0; n < texts.size(); ++n)
        q.SetChoice(n + 1, texts.at(n));
}

} // namespace

TEST(CorrectAnswerText, TextsByType)
{
    const TextCase cases[] = {
        { "multiple choice",
            [](questionRecord& q, studentRecord&) {
                q.questionType = 1;
                setChoices(q, { QStringLiteral("Red"), QStringLiteral("Green") });
                // Counts from 1 like the choices, so 2 names "Green".
                q.MCCorrectAnswer = 2;
            },
            false, false, QStringLiteral("Green") },
        { "multiple choice without a correct choice",
            [](questionRecord& q, studentRecord&) { q.questionType = 1; }, false, false, QString() },
        { "fill in, one answer",
            [](questionRecord& q, studentRecord&) {
                q.questionType = 2;
                q.TACorrectAnswer = QStringLiteral("A");
            },
            false, false, QStringLiteral("A") },
        { "fill in, two answers",
            [](questionRecord& q, studentRecord&) {
                q.questionType = 2;
                q.TACorrectAnswer = QStringLiteral("A");
                // Two answers are already joined with a comma before the "or".
                q.moreCorrectAnswers = { QStringLiteral("B") };
            },
            false, false, QStringLiteral("A, or B") },
        { "fill in, three answers as stored",
            [](questionRecord& q, studentRecord&) {
                q.questionType = 2;
                q.TACorrectAnswer = QStringLiteral("A.");
                // Nothing is trimmed: the dot of "A." stays, and the space that begins " B"
                // follows the separator's own, so the expected text has two spaces there.
                q.moreCorrectAnswers = { QStringLiteral(" B"), QStringLiteral("C") };
            },
            false, false, QStringLiteral("A., \u0020B, or C") },
        { "essay without a student", [](questionRecord& q, studentRecord&) { q.questionType = 3; }, false,
            false, QStringLiteral("The grader decided if the answer was correct.") },
        { "essay of 1 point graded 1",
            [](questionRecord& q, studentRecord& s) {
                q.questionType = 3;
                // The first argument is the question's number, counted from 1; the second is the
                // points given. The point value is left at its default here, and the text is a
                // verdict instead of a count of points.
                s.SetTGPoints(1, 1);
            },
            true, false, QStringLiteral("The grader determined that the answer given was correct.") },
        { "essay of 1 point graded 0.5",
            [](questionRecord& q, studentRecord& s) {
                q.questionType = 3;
                // Half of the single point still reads as incorrect: this wording has no partial
                // credit.
                s.SetTGPoints(1, 0.5);
            },
            true, false, QStringLiteral("The grader determined that the answer given was incorrect.") },
        { "essay of 1 point ungraded", [](questionRecord& q, studentRecord&) { q.questionType = 3; }, true,
            false, QStringLiteral("This question has not been graded yet.") },
        { "essay of 5 points graded 3",
            [](questionRecord& q, studentRecord& s) {
                q.questionType = 3;
                q.pointValue = 5;
                // With a point value of 5 the wording changes to points awarded out of points
                // possible.
                s.SetTGPoints(1, 3);
            },
            true, false, QStringLiteral("Grader awarded 3 out of 5 points.") },
        { "essay of 5 points graded 0",
            [](questionRecord& q, studentRecord& s) {
                q.questionType = 3;
                q.pointValue = 5;
                // A grade of 0 is still a grade and must not read as "not graded yet", which is
                // the text when no points were set.
                s.SetTGPoints(1, 0);
            },
            true, false, QStringLiteral("Grader awarded 0 out of 5 points.") },
        { "essay of 2.5 points graded 1.25",
            [](questionRecord& q, studentRecord& s) {
                q.questionType = 3;
                q.pointValue = 2.5;
                s.SetTGPoints(1, 1.25);
            },
            true, false, QStringLiteral("Grader awarded 1.25 out of 2.5 points.") },
        { "essay of 5 points ungraded",
            [](questionRecord& q, studentRecord&) {
                q.questionType = 3;
                q.pointValue = 5;
            },
            true, false, QStringLiteral("This question has not been graded yet.") },
        { "true or false, none", [](questionRecord& q, studentRecord&) { q.questionType = 4; }, false, false,
            QStringLiteral("None specified") },
        { "true",
            [](questionRecord& q, studentRecord&) {
                q.questionType = 4;
                q.isTrue = 1;
            },
            false, false, QStringLiteral("True") },
        { "false",
            [](questionRecord& q, studentRecord&) {
                q.questionType = 4;
                q.isTrue = 2;
            },
            false, false, QStringLiteral("False") },
        { "true or false, 3",
            [](questionRecord& q, studentRecord&) {
                q.questionType = 4;
                // Only 0, the unset value, would be too broad a reading of "None specified": a
                // value past 2 gives an empty text instead.
                q.isTrue = 3;
            },
            false, false, QString() },
        { "matching, short form whatever the student did",
            [](questionRecord& q, studentRecord& s) {
                q.questionType = 5;
                q.matches
                    = { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4") };
                q.matches2 = q.matches;
                // The student has one pair right, yet the short form counts all 4 pairs.
                s.SetMTAnswerGiven(1, 0, 0);
            },
            true, true, QStringLiteral("4 matches") },
        { "matching without a student lists every pair",
            [](questionRecord& q, studentRecord&) {
                q.questionType = 5;
                q.matches = { QStringLiteral("A"), QStringLiteral("C") };
                q.matches2 = { QStringLiteral("B"), QStringLiteral("D") };
            },
            false, false,
            QStringLiteral(
                "\"A\" should have been matched to \"B\"\n\"C\" should have been matched to \"D\"") },
        { "matching lists only the pairs the student missed",
            [](questionRecord& q, studentRecord& s) {
                q.questionType = 5;
                q.matches = { QStringLiteral("A"), QStringLiteral("C") };
                q.matches2 = { QStringLiteral("B"), QStringLiteral("D") };
                // Pairs count from 0, though the question counts from 1. Pair 0 gets -1, which
                // matches nothing, and pair 1 gets its own partner 1, so only "A" is listed as
                // missed.
                s.SetMTAnswerGiven(1, 0, -1);
                s.SetMTAnswerGiven(1, 1, 1);
            },
            true, false, QStringLiteral("\"A\" should have been matched to \"B\"") },
        { "matching all right",
            [](questionRecord& q, studentRecord& s) {
                q.questionType = 5;
                q.matches = { QStringLiteral("A"), QStringLiteral("C") };
                q.matches2 = { QStringLiteral("B"), QStringLiteral("D") };
                s.SetMTAnswerGiven(1, 0, 0);
                s.SetMTAnswerGiven(1, 1, 1);
            },
            true, false, QString() },
        { "multiple select, one",
            [](questionRecord& q, studentRecord&) {
                q.questionType = 6;
                setChoices(q, { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") });
                q.MSCorrectAnswers = { 2 };
            },
            false, false, QStringLiteral("\"B\"") },
        { "multiple select, two",
            [](questionRecord& q, studentRecord&) {
                q.questionType = 6;
                setChoices(q, { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") });
                // Given as 2, 1 but expected as "A", and "B": the text follows the order of the
                // choices, not of this list.
                q.MSCorrectAnswers = { 2, 1 };
            },
            false, false, QStringLiteral("\"A\", and \"B\"") },
        { "multiple select, three",
            [](questionRecord& q, studentRecord&) {
                q.questionType = 6;
                setChoices(q, { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") });
                q.MSCorrectAnswers = { 3, 1, 2 };
            },
            false, false, QStringLiteral("\"A\", \"B\", and \"C\"") },
        { "multiple select, none", [](questionRecord& q, studentRecord&) { q.questionType = 6; }, false,
            false, QString() },
        { "numeric whole",
            [](questionRecord& q, studentRecord&) {
                q.questionType = 7;
                q.NumericCorrectAnswer = 42;
            },
            false, false, QStringLiteral("42") },
        { "numeric fraction",
            [](questionRecord& q, studentRecord&) {
                q.questionType = 7;
                q.NumericCorrectAnswer = -2.5;
            },
            false, false, QStringLiteral("-2.5") },
        { "survey",
            [](questionRecord& q, studentRecord&) {
                q.questionType = 8;
                // Only the first and last choices appear, each with its number, so "Sometimes" is
                // left out.
                q.SurveyChoices
                    = { QStringLiteral("Never"), QStringLiteral("Sometimes"), QStringLiteral("Often") };
            },
            false, false, QStringLiteral("Survey from \"1 - Never\" to \"3 - Often\"") },
        { "survey with a line break",
            [](questionRecord& q, studentRecord&) {
                q.questionType = 8;
                // A line break of any of the three kinds becomes one space; "\r\n" counts as one
                // break, so "Not" and "at all" are not parted by two.
                q.SurveyChoices = { QStringLiteral("Not\r\nat all"), QStringLiteral("Very\rmuch\nso") };
            },
            false, false, QStringLiteral("Survey from \"1 - Not at all\" to \"2 - Very much so\"") },
        { "survey whose first choice holds a placeholder",
            [](questionRecord& q, studentRecord&) {
                q.questionType = 8;
                // The choice's text must come through as it is: the %y in it may not be filled in
                // with something else, such as the last choice.
                q.SurveyChoices = { QStringLiteral("%y"), QStringLiteral("B") };
            },
            false, false, QStringLiteral("Survey from \"1 - %y\" to \"2 - B\"") },
        { "survey without choices", [](questionRecord& q, studentRecord&) { q.questionType = 8; }, false,
            false, QStringLiteral("Survey from \"\" to \"\"") },
        { "unknown type",
            [](questionRecord& q, studentRecord&) { q.questionType = questionRecord::kLastType + 1; }, false,
            false, QString() },
    };
    // Gathers the types the cases set, for the check after the loop.
    QList<int32_t> types;
    for (const TextCase& c : cases) {
        // A new quiz for each case, so no grade, answer or choice carries over to the next.
        Fixture f;
        c.shape(*f.q, *f.s);
        types.append(f.q->questionType);
        // The fixture always has a student; a case without one passes null in its place.
        EXPECT_EQ(f.q->GetCorrectAnswer(c.withStudent ? f.s.get() : nullptr, c.shortForm), c.expected)
            << c.name;
    }
    // An empty list means no question type was left without a case above, so a new type needs a
    // row in the table.
    EXPECT_EQ(TypesWithoutACase(types, [](int32_t type) { return type; }), QList<int32_t> {});
}

// Asking for the text changes the question: the correct choices are sorted in place, so code that
// holds the list sees 3, 1 become 1, 3.
TEST(CorrectAnswerText, MultipleSelectLeavesTheCorrectChoicesSorted)
{
    Fixture f;
    f.q->questionType = 6;
    setChoices(*f.q, { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") });
    f.q->MSCorrectAnswers = { 3, 1 };
    EXPECT_EQ(f.q->GetCorrectAnswer(nullptr, false), QStringLiteral("\"A\", and \"C\""));
    EXPECT_EQ(f.q->MSCorrectAnswers, (QList<int32_t> { 1, 3 }));
}

// A damaged quiz can name a correct choice the question does not have; the graded review shows
// no correct answer for it instead of failing.
TEST(CorrectAnswerText, CorrectChoicesOutsideTheChoicesGiveTheEmptyText)
{
    const struct
    {
        const char* name;
        int32_t type;
        // Read for the type 1 rows only; the type 6 rows use the list below and leave this at 0.
        int32_t mcCorrect;
        QList<int32_t> msCorrect;
    } cases[] = {
        { "choice 27", 1, 27, {} },
        { "negative choice", 1, -1, {} },
        { "choice past the stored ones", 1, 5, {} },
        { "one of several", 6, 0, { 1, 99 } },
        { "negative among several", 6, 0, { -3, 2 } },
    };
    for (const auto& c : cases) {
        Fixture f;
        f.q->questionType = c.type;
        // Index 0 is an empty filler so that choice 1 is "A" and choice 2 is "B"; 5 and 27
        // therefore lie past the end.
        f.q->MCChoices = { QString(), QStringLiteral("A"), QStringLiteral("B") };
        f.q->MCCorrectAnswer = c.mcCorrect;
        f.q->MSCorrectAnswers = c.msCorrect;
        // A marker that no case expects, so an empty text can only have come from the call.
        QString text = QStringLiteral("<not called>");
        EXPECT_NO_THROW(text = f.q->GetCorrectAnswer(nullptr, false)) << c.name;
        // One bad number empties the whole text: with 1 and 99 the valid "A" is not shown alone.
        EXPECT_EQ(text, QString()) << c.name;
    }
}

TEST(CorrectAnswerText, MatchingPairsOutOfStepAreAnError)
{
    // The decoder always stores both sides of a pair together; only a program error can part them.
    Fixture f;
    f.q->questionType = 5;
    f.q->matches = { QStringLiteral("A"), QStringLiteral("B") };
    // One partner for two pairs. Without a student every pair is listed, so the second is reached
    // and its missing partner throws.
    f.q->matches2 = { QStringLiteral("1") };
    EXPECT_THROW(f.q->GetCorrectAnswer(nullptr, false), OutOfBoundsException);
}
