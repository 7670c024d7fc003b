/*
 * Checks how a student's stored answers turn into text, both for display through GetAnswerGiven
 * and for lookup through Contains. Table-driven cases fill a question and a student through small
 * lambdas, then compare the resulting string or expect an exception. The answers live in the
 * student while the choices, pairs and survey texts live in the question, so a student is created
 * through a Quiz that also holds its questions. The two readers share the stored multiple-select
 * list, and displaying it changes the order that a later search meets.
 */
#include "platform/RuntimeException.h"
#include "questions/questionRecord.h"
#include "quiz/Quiz.h"
#include "streams/BoxedArrays.h"
#include "students/studentRecord.h"
#include "support/EveryQuestionType.h"
#include "support/QtPrinters.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using AnswerShape = std::function<void(questionRecord&, studentRecord&)>;

// Choice numbers start at 1 while the list index starts at 0, so texts.at(0) becomes choice 1. The
// type is set here too, so one call is enough to prepare a multiple-choice (1) or multiple-select
// (6) question.
void choices(questionRecord& q, int32_t type, const QStringList& texts)
{
    q.questionType = type;
    for (int n = 0; n < texts.size(); ++n)
        q.SetChoice(n + 1, texts.at(n));
}

// The numbers are kept in the order given, which lets a case store { 4, 1 } and observe where
// sorting takes place. They are 1-based choice numbers, matching those set by choices().
void chosen(studentRecord& s, int32_t question, QList<int32_t> numbers)
{
    auto list = std::make_shared<integerArray>();
    list->integers = std::move(numbers);
    s.SetMSAnswerGiven(question, list);
}

// Items at the same index form a correct pair: Paris with France, Rome with Italy, Bern with
// Switzerland. Unlike choice numbers, the indexes passed to SetMTAnswerGiven for these lists start
// at 0.
void capitals(questionRecord& q)
{
    q.questionType = questionRecord::kMatching;
    q.matches = { QStringLiteral("Paris"), QStringLiteral("Rome"), QStringLiteral("Bern") };
    q.matches2 = { QStringLiteral("France"), QStringLiteral("Italy"), QStringLiteral("Switzerland") };
}

// Once choices() has numbered them, Red is 1, Green 2, Blue 3 and Gold 4; the expected texts below
// depend on this order.
const QStringList kFourChoices
    = { QStringLiteral("Red"), QStringLiteral("Green"), QStringLiteral("Blue"), QStringLiteral("Gold") };

struct DisplayCase
{
    const char* name;
    // Runs on a new question and student before the answer is read, so it must set the question
    // type itself.
    AnswerShape shape;
    // Passed as the second argument of GetAnswerGiven; for matching it selects the count of
    // correct pairs instead of a line for each pair.
    bool summary;
    QString expected;
};

} // namespace

// Each row gets its own quiz with a single question, so question number 1 is the one the row
// prepared. A row with an empty expected string means there is nothing to show, which is different
// from the exceptions tested further down.
TEST(AnswerDisplayText, AnswersByType)
{
    const DisplayCase cases[] = {
        { "mc chosen",
            [](questionRecord& q, studentRecord& s) {
                choices(q, 1, kFourChoices);
                s.SetMCAnswerGiven(1, 3);
            },
            false, QStringLiteral("Blue") },
        { "mc unanswered", [](questionRecord& q, studentRecord&) { choices(q, 1, kFourChoices); }, false,
            QString() },
        { "fill in as typed",
            [](questionRecord& q, studentRecord& s) {
                q.questionType = 2;
                // The leading space and the trailing full stop must survive: display returns the
                // typed text without trimming or normalising it.
                s.SetTAAnswerGiven(1, QStringLiteral(" paris. "));
            },
            false, QStringLiteral(" paris. ") },
        { "essay",
            [](questionRecord& q, studentRecord& s) {
                q.questionType = 3;
                s.SetTGAnswerGiven(1, QStringLiteral("Long text"));
            },
            false, QStringLiteral("Long text") },
        { "tf none", [](questionRecord& q, studentRecord&) { q.questionType = 4; }, false,
            QStringLiteral("None given") },
        { "tf true",
            [](questionRecord& q, studentRecord& s) {
                q.questionType = 4;
                s.SetTrueFalseAnswer(1, 1);
            },
            false, QStringLiteral("True") },
        { "tf false",
            [](questionRecord& q, studentRecord& s) {
                q.questionType = 4;
                // 1 is shown as True and 2 as False. With no answer stored the text is "None
                // given", but a stored value outside the pair, such as 7 in the next row, gives an
                // empty string.
                s.SetTrueFalseAnswer(1, 2);
            },
            false, QStringLiteral("False") },
        { "tf other",
            [](questionRecord& q, studentRecord& s) {
                q.questionType = 4;
                s.SetTrueFalseAnswer(1, 7);
            },
            false, QString() },
        { "matching short form",
            [](questionRecord& q, studentRecord& s) {
                capitals(q);
                s.SetMTAnswerGiven(1, 0, 0);
                // Rome (index 1) goes to Switzerland (index 2), which is wrong, while 0 to 0 and 2
                // to 2 are right, hence 2 correct out of three.
                s.SetMTAnswerGiven(1, 1, 2);
                s.SetMTAnswerGiven(1, 2, 2);
            },
            true, QStringLiteral("2 matches correct") },
        { "matching lines",
            [](questionRecord& q, studentRecord& s) {
                capitals(q);
                s.SetMTAnswerGiven(1, 0, 0);
                // -1 as the right-hand index marks an item left unmatched. It still gets its own
                // line in the long form, so the number of lines equals the number of left-hand
                // items here.
                s.SetMTAnswerGiven(1, 1, -1);
                s.SetMTAnswerGiven(1, 2, 1);
            },
            false,
            QStringLiteral("\"Paris\" was matched to \"France\"\n\"Rome\" was not matched\n\"Bern\" was "
                           "matched to \"Italy\"") },
        { "matching without pairs", [](questionRecord& q, studentRecord&) { q.questionType = 5; }, false,
            QString() },
        { "ms one",
            [](questionRecord& q, studentRecord& s) {
                choices(q, 6, kFourChoices);
                chosen(s, 1, { 2 });
            },
            false, QStringLiteral("\"Green\"") },
        { "ms two",
            [](questionRecord& q, studentRecord& s) {
                choices(q, 6, kFourChoices);
                // Stored as 4, 1 but shown as Red then Gold, because the list is sorted before the
                // texts are joined. Two items are joined by "and" without a comma.
                chosen(s, 1, { 4, 1 });
            },
            false, QStringLiteral("\"Red\" and \"Gold\"") },
        { "ms three",
            [](questionRecord& q, studentRecord& s) {
                choices(q, 6, kFourChoices);
                // From three items on, commas separate the texts and one also stands before "and".
                chosen(s, 1, { 3, 1, 2 });
            },
            false, QStringLiteral("\"Red\", \"Green\", and \"Blue\"") },
        { "ms four",
            [](questionRecord& q, studentRecord& s) {
                choices(q, 6, kFourChoices);
                chosen(s, 1, { 4, 3, 2, 1 });
            },
            false, QStringLiteral("\"Red\", \"Green\", \"Blue\", and \"Gold\"") },
        { "ms none", [](questionRecord& q, studentRecord&) { choices(q, 6, kFourChoices); }, false,
            QString() },
        { "numeric as typed",
            [](questionRecord& q, studentRecord& s) {
                q.questionType = 7;
                // The decimal comma is kept, so the text is not converted to a number and back for
                // display.
                s.SetNumericAnswerGiven(1, QStringLiteral("3,5"));
            },
            false, QStringLiteral("3,5") },
        { "survey",
            [](questionRecord& q, studentRecord& s) {
                q.questionType = 8;
                q.SurveyChoices
                    = { QStringLiteral("Agree"), QStringLiteral("Neutral"), QStringLiteral("Disagree") };
                // Survey answers are 0-based indexes, but the number shown is one higher: index 1
                // is displayed as "2 - Neutral".
                s.SetSVAnswerGiven(1, 1);
            },
            false, QStringLiteral("2 - Neutral") },
        { "survey unanswered",
            [](questionRecord& q, studentRecord&) {
                q.questionType = 8;
                q.SurveyChoices = { QStringLiteral("A") };
            },
            false, QString() },
        { "survey beyond the choices",
            [](questionRecord& q, studentRecord& s) {
                q.questionType = 8;
                q.SurveyChoices = { QStringLiteral("A") };
                // Index 1 is just past a list of one text. This gives an empty string, whereas the
                // negative index -2 in the error test below throws.
                s.SetSVAnswerGiven(1, 1);
            },
            false, QString() },
        { "unknown type",
            [](questionRecord& q, studentRecord& s) {
                q.questionType = 0;
                // An answer is stored, yet type 0 selects no way to display it, so the result
                // stays empty instead of falling back to multiple choice.
                s.SetMCAnswerGiven(1, 1);
            },
            false, QString() },
    };
    // Collects the type each row really set, so that coverage is measured from the questions and
    // not from the row names.
    QList<int32_t> types;
    for (const DisplayCase& c : cases) {
        Quiz quiz;
        auto q = quiz.AddQuestion();
        auto s = quiz.AddStudent();
        c.shape(*q, *s);
        types.append(q->questionType);
        EXPECT_EQ(s->GetAnswerGiven(1, c.summary), c.expected) << c.name;
    }
    // Guards the table itself: a question type that no row exercises would appear in this list and
    // fail the test. The lambda is the identity because the collected elements are already type
    // numbers.
    EXPECT_EQ(TypesWithoutACase(types, [](int32_t type) { return type; }), QList<int32_t> {});
}

// GetAnswerGiven has a side effect on the student: it reorders the stored list itself, not a copy.
// The display call must therefore come before the check of the integers, which expects 3, 1 to
// have become 1, 3.
TEST(AnswerDisplayText, MultipleSelectAnswerIsStoredSorted)
{
    Quiz quiz;
    choices(*quiz.AddQuestion(), 6, kFourChoices);
    auto s = quiz.AddStudent();
    chosen(*s, 1, { 3, 1 });
    EXPECT_EQ(s->GetAnswerGiven(1, false), QStringLiteral("\"Red\" and \"Blue\""));
    EXPECT_EQ(s->MSAnswerGiven(1)->integers, (QList<int32_t> { 1, 3 }));
}

// A number that cannot be looked up must raise OutOfBoundsException rather than give a wrong or
// empty text. The rows cover values above and below the range for several answer kinds.
TEST(AnswerDisplayText, NumbersFromAPeerOutsideTheListsAreErrors)
{
    const AnswerShape shapes[] = {
        [](questionRecord& q, studentRecord& s) {
            choices(q, 1, kFourChoices);
            s.SetMCAnswerGiven(1, 27);
        },
        [](questionRecord& q, studentRecord& s) {
            choices(q, 1, kFourChoices);
            s.SetMCAnswerGiven(1, -3);
        },
        [](questionRecord& q, studentRecord& s) {
            choices(q, 6, kFourChoices);
            // The valid 1 comes first, so one bad number is enough to make the whole answer fail.
            chosen(s, 1, { 1, 500 });
        },
        [](questionRecord& q, studentRecord& s) {
            capitals(q);
            // The right-hand list has indexes 0 to 2, so 3 is the first value past its end.
            s.SetMTAnswerGiven(1, 0, 3);
        },
        [](questionRecord& q, studentRecord& s) {
            q.questionType = 8;
            q.SurveyChoices = { QStringLiteral("A") };
            s.SetSVAnswerGiven(1, -2);
        },
    };
    for (const AnswerShape& shape : shapes) {
        Quiz quiz;
        auto q = quiz.AddQuestion();
        auto s = quiz.AddStudent();
        shape(*q, *s);
        EXPECT_THROW(s->GetAnswerGiven(1, false), OutOfBoundsException);
    }
    // Here the question number is what is out of range: the quiz has a student but no question 1.
    Quiz quiz;
    auto s = quiz.AddStudent();
    EXPECT_THROW(s->GetAnswerGiven(1, false), OutOfBoundsException);
}

// Contains returns the text in which the first match was found, or an empty string for no match.
// Matching ignores case and covers the student's own fields as well as the answers; an empty
// search text finds nothing.
TEST(AnswerDisplayText, Search)
{
    // Forty digits precede NEEDLE, so the match is at index 40 and a snippet starting fifteen
    // characters earlier begins at index 25, which is the expected essay.mid(25).
    const QString essay = QStringLiteral("0123456789012345678901234567890123456789NEEDLE and the rest of it");
    const struct
    {
        const char* name;
        // Receives the quiz instead of a ready question, since rows need none, one or two
        // questions. A row adds a question before storing the answer that belongs to it.
        std::function<void(Quiz&, studentRecord&)> shape;
        QString search;
        QString expected;
    } cases[] = {
        { "name in another case, whatever the answers hold",
            [](Quiz& quiz, studentRecord& s) {
                s.Name = QStringLiteral("Anna");
                quiz.AddQuestion()->questionType = 2;
                // The answer "ann" would match as well; expecting "Anna" shows that the name is
                // tried before the answers.
                s.SetTAAnswerGiven(1, QStringLiteral("ann"));
            },
            QStringLiteral("ann"), QStringLiteral("Anna") },
        { "identifier",
            [](Quiz&, studentRecord& s) {
                s.Name = QStringLiteral("Bo");
                s.ID = QStringLiteral("s-1234");
            },
            QStringLiteral("123"), QStringLiteral("s-1234") },
        { "e-mail only",
            [](Quiz&, studentRecord& s) {
                s.Name = QStringLiteral("Bo");
                s.ID = QStringLiteral("7");
                s.Email = QStringLiteral("bo@school.test");
            },
            QStringLiteral("SCHOOL"), QStringLiteral("bo@school.test") },
        { "essay snippet from fifteen before",
            [essay](Quiz& quiz, studentRecord& s) {
                quiz.AddQuestion()->questionType = 3;
                s.SetTGAnswerGiven(1, essay);
            },
            QStringLiteral("needle"), essay.mid(25) },
        { "essay match near the start",
            [](Quiz& quiz, studentRecord& s) {
                quiz.AddQuestion()->questionType = 3;
                // The match is at index 4, with fewer than fifteen characters before it, so the
                // snippet begins at the start of the text.
                s.SetTGAnswerGiven(1, QStringLiteral("abc needle"));
            },
            QStringLiteral("needle"), QStringLiteral("abc needle") },
        { "grader's note",
            [](Quiz& quiz, studentRecord& s) {
                quiz.AddQuestion()->questionType = 3;
                s.SetTGAnswerGiven(1, QStringLiteral("essay"));
                // The essay itself does not hold the search text, so the hit can come only from
                // the note, which is returned in its place.
                s.SetTGNotes(1, QStringLiteral("Good use of sources"));
            },
            QStringLiteral("sources"), QStringLiteral("Good use of sources") },
        { "true or false is not searched",
            [](Quiz& quiz, studentRecord& s) {
                quiz.AddQuestion()->questionType = 4;
                s.SetTrueFalseAnswer(1, 1);
            },
            QStringLiteral("true"), QString() },
        { "matching right item after an unmatched one",
            [](Quiz& quiz, studentRecord& s) {
                capitals(*quiz.AddQuestion());
                // The unmatched item must be skipped without ending the search, so that the second
                // item's answer, index 2, is still reached. The result is the right-hand text
                // alone, not the sentence used for display.
                s.SetMTAnswerGiven(1, 0, -1);
                s.SetMTAnswerGiven(1, 1, 2);
            },
            QStringLiteral("switz"), QStringLiteral("Switzerland") },
        { "multiple select in stored order",
            [](Quiz& quiz, studentRecord& s) {
                choices(*quiz.AddQuestion(), 6, kFourChoices);
                // Both Gold and Green contain "G". Gold is returned because 4 is stored first,
                // which shows that searching does not sort the list.
                chosen(s, 1, { 4, 2 });
            },
            QStringLiteral("G"), QStringLiteral("Gold") },
        { "multiple choice",
            [](Quiz& quiz, studentRecord& s) {
                choices(*quiz.AddQuestion(), 1, kFourChoices);
                s.SetMCAnswerGiven(1, 2);
            },
            QStringLiteral("ree"), QStringLiteral("Green") },
        { "numeric",
            [](Quiz& quiz, studentRecord& s) {
                quiz.AddQuestion()->questionType = 7;
                s.SetNumericAnswerGiven(1, QStringLiteral("42.5"));
            },
            QStringLiteral("2.5"), QStringLiteral("42.5") },
        { "survey without its number",
            [](Quiz& quiz, studentRecord& s) {
                auto q = quiz.AddQuestion();
                q->questionType = 8;
                q->SurveyChoices = { QStringLiteral("Agree"), QStringLiteral("Disagree") };
                // Display would give "2 - Disagree", but the search looks at the choice text
                // without its number, so "2 - " is not found.
                s.SetSVAnswerGiven(1, 1);
            },
            QStringLiteral("2 - "), QString() },
        { "later question",
            [](Quiz& quiz, studentRecord& s) {
                quiz.AddQuestion()->questionType = 2;
                quiz.AddQuestion()->questionType = 2;
                s.SetTAAnswerGiven(1, QStringLiteral("first"));
                s.SetTAAnswerGiven(2, QStringLiteral("second"));
            },
            QStringLiteral("sec"), QStringLiteral("second") },
        { "a stored answer naming a missing choice ends the search",
            [](Quiz& quiz, studentRecord& s) {
                choices(*quiz.AddQuestion(), 1, kFourChoices);
                quiz.AddQuestion()->questionType = 2;
                // Choice 99 does not exist. Unlike GetAnswerGiven, Contains lets no exception out;
                // it stops with an empty result, so the matching answer to question 2 is never
                // reached.
                s.SetMCAnswerGiven(1, 99);
                s.SetTAAnswerGiven(2, QStringLiteral("findme"));
            },
            QStringLiteral("findme"), QString() },
        { "a bad survey answer ends the search",
            [](Quiz& quiz, studentRecord& s) {
                quiz.AddQuestion()->questionType = 8;
                quiz.AddQuestion()->questionType = 2;
                s.SetSVAnswerGiven(1, 4);
                s.SetTAAnswerGiven(2, QStringLiteral("findme"));
            },
            QStringLiteral("findme"), QString() },
        { "unknown type is not searched",
            [](Quiz& quiz, studentRecord& s) {
                quiz.AddQuestion()->questionType = 0;
                // The stored text matches, but the question's type decides which answer is looked
                // at, and type 0 leads to none.
                s.SetTAAnswerGiven(1, QStringLiteral("hidden"));
            },
            QStringLiteral("hidden"), QString() },
        { "empty search", [](Quiz&, studentRecord& s) { s.Name = QStringLiteral("Anna"); }, QString(),
            QString() },
    };
    for (const auto& c : cases) {
        Quiz quiz;
        auto s = quiz.AddStudent();
        c.shape(quiz, *s);
        EXPECT_EQ(s->Contains(c.search), c.expected) << c.name;
    }

    // The search reads the stored order, which listing the answer has sorted.
    Quiz quiz;
    choices(*quiz.AddQuestion(), 6, { QStringLiteral("Sun"), QStringLiteral("Sand"), QStringLiteral("Sea") });
    auto s = quiz.AddStudent();
    // Sea (3) is stored ahead of Sun (1). Sand also contains "s" but was not chosen, so it must
    // not be returned.
    chosen(*s, 1, { 3, 1 });
    EXPECT_EQ(s->Contains(QStringLiteral("s")), QStringLiteral("Sea"));
    // Called for its effect on the stored list, so the text is discarded. The same search then
    // meets 1 before 3 and returns Sun instead of Sea.
    s->GetAnswerGiven(1, false);
    EXPECT_EQ(s->Contains(QStringLiteral("s")), QStringLiteral("Sun"));

    // This student belongs to no quiz, so there are no questions to go through. Its own fields
    // must still be searched, and a miss must end in an empty string rather than a failure.
    studentRecord orphan;
    orphan.Name = QStringLiteral("Zed");
    EXPECT_EQ(orphan.Contains(QStringLiteral("zed")), QStringLiteral("Zed"));
    EXPECT_EQ(orphan.Contains(QStringLiteral("other")), QString());
}
