// Names already taken, equal names made distinct, the word bank and the renumbering.
#include "RecordTestHelpers.h"
#include "platform/RuntimeException.h"
#include "questions/questionRecord.h"
#include "questions/resource.h"
#include "quiz/Quiz.h"
#include "students/studentRecord.h"
#include "util/General.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Statuses may be fewer than names; a student without one gets 0, which the tests below treat as
// finished.
void AddStudents(Quiz& quiz, const QStringList& names, const QList<int32_t>& statuses = {})
{
    for (qsizetype i = 0; i < names.size(); ++i) {
        const auto s = quiz.AddStudent();
        s->Name = names[i];
        s->CurrentStatus = i < statuses.size() ? statuses[i] : 0;
    }
}

// Counts from 1 because position 0 of the list is an empty slot. Each position up to the count
// must hold a student, so this cannot be used on a quiz with gaps.
QStringList Names(const Quiz& quiz)
{
    QStringList names;
    for (int32_t i = 1; i <= quiz.StudentCount(); ++i)
        names << quiz.Student(i)->Name;
    return names;
}

// Choices are numbered from 1 while the list starts at 0, hence the shift by one.
std::shared_ptr<questionRecord> AddMultipleChoice(Quiz& quiz, const QStringList& choices)
{
    const auto q = quiz.AddQuestion();
    q->questionType = questionRecord::kMultipleChoice;
    for (qsizetype i = 0; i < choices.size(); ++i)
        q->SetChoice(i + 1, choices[i]);
    return q;
}

// The first answer and the further ones are stored apart, which lets the word bank take the first
// without the others.
std::shared_ptr<questionRecord> AddFillIn(Quiz& quiz, const QString& first, const QStringList& more = {})
{
    const auto q = quiz.AddQuestion();
    q->questionType = questionRecord::kFillInTheBlank;
    q->TACorrectAnswer = first;
    q->moreCorrectAnswers = more;
    return q;
}

} // namespace

TEST(QuizListOperations, NameExistsIgnoresCaseAndCancelledAttempts)
{
    Quiz empty;
    EXPECT_FALSE(empty.nameExists("Ann"));

    Quiz quiz;
    // The three statuses give one finished, one cancelled and one that is neither. Only the
    // cancelled Bo Chen is passed over, so that name can be used again, while Cy with status 2
    // still holds his.
    AddStudents(quiz, { "Ann Lee", "Bo Chen", "Cy" }, { 0, -1, 2 });
    struct Case
    {
        const char* name;
        bool exists;
    };
    // "Ann" is not found although "Ann Lee" is there: the whole name has to match, not its
    // beginning. An empty name matches no one here.
    for (const Case& c : QList<Case> { { "ann lee", true }, { "ANN LEE", true }, { "Bo Chen", false },
             { "cy", true }, { "Ann", false }, { "", false } })
        EXPECT_EQ(quiz.nameExists(c.name), c.exists) << c.name;

    // The name looked for belongs to nobody, so the search cannot stop early and has to reach the
    // empty position at the end, where it throws.
    quiz.Students.append(nullptr);
    EXPECT_THROW(quiz.nameExists("nobody"), NilObjectException);
}

TEST(QuizListOperations, EqualNamesGetNumberedSuffixes)
{
    struct Case
    {
        QStringList before;
        QStringList after;
    };
    // The first holder keeps the name, and later ones are numbered by their place among the equal
    // names, each in its own spelling: "Ann", "ann", "Ann" become "Ann", "ann (2)", "Ann (3)". In
    // the third case the last "Ann" becomes "Ann (2)", which the first student already has, so
    // that student becomes "Ann (2) (2)".
    const QList<Case> cases = {
        { { "Ann", "Bob", "Ann", "Ann" }, { "Ann", "Bob", "Ann (2)", "Ann (3)" } },
        { { "Ann", "ann", "Ann" }, { "Ann", "ann (2)", "Ann (3)" } },
        // A suffix can make a name equal to an earlier student's, which is renamed in turn.
        { { "Ann (2)", "Ann", "Ann" }, { "Ann (2) (2)", "Ann", "Ann (2)" } },
        { { "Bo", "Cy" }, { "Bo", "Cy" } },
        { {}, {} },
    };
    for (const Case& c : cases) {
        Quiz quiz;
        AddStudents(quiz, c.before);
        quiz.CheckForDuplicateStudents();
        EXPECT_EQ(Names(quiz), c.after) << c.before.join(", ").toStdString();
    }

    // Every position must hold a student; nothing is renamed when one does not.
    Quiz gap;
    AddStudents(gap, { "Ann", "Ann" });
    gap.Students.append(nullptr);
    EXPECT_THROW(gap.CheckForDuplicateStudents(), NilObjectException);
    EXPECT_EQ(Names(Quiz()), QStringList());
}

// All 3000 names are equal when case is ignored, so they form one group, and each student's number
// has to be the same as the position.
TEST(QuizListOperations, EqualNamesInALargeClassAreNumberedInOneOrder)
{
    Quiz quiz;
    QStringList names;
    // The spellings alternate, with "Sam" at odd positions and "SAM" at even ones. Numbering each
    // spelling separately would give position 2 no suffix at all.
    for (int i = 0; i < 3000; ++i)
        names << (i % 2 == 0 ? QStringLiteral("Sam") : QStringLiteral("SAM"));
    AddStudents(quiz, names);
    quiz.CheckForDuplicateStudents();
    EXPECT_EQ(quiz.Student(1)->Name, "Sam");
    EXPECT_EQ(quiz.Student(2)->Name, "SAM (2)");
    EXPECT_EQ(quiz.Student(3000)->Name, "SAM (3000)");
}

TEST(QuizListOperations, TheWordBankCollectsSortsAndKeepsEachWordOnce)
{
    struct Case
    {
        const char* what;
        bool useWordBank;
        bool includeMC;
        bool includeMore;
        QStringList extra;
        QStringList expected;
        // The words gathered, repeats included.
        qsizetype gathered;
    };
    // Every case uses the questions added in the loop below. With choices, the bank gathers Paris
    // once from the fill-in and three words from the multiple choice, 4 in all, and keeps 2. With
    // further answers it gathers Paris and Lutetia, as the empty further answer is skipped. An
    // empty extra word, however, is kept and counted, and sorts first.
    const QList<Case> cases = {
        { "off", false, true, true, { "x" }, {}, 0 },
        { "choices and first answers", true, true, false, {}, { "London", "Paris" }, 4 },
        { "without choices", true, false, false, {}, { "Paris" }, 1 },
        { "with further answers", true, false, true, {}, { "Lutetia", "Paris" }, 2 },
        { "extra words, an empty one first", true, false, false, { "zebra", "", "PARIS", "apple" },
            { "", "apple", "Paris", "zebra" }, 5 },
    };
    for (const Case& c : cases) {
        Quiz quiz;
        quiz.useWordBank = c.useWordBank;
        quiz.wbIncludeMC = c.includeMC;
        quiz.wbAlsoIncludeMore = c.includeMore;
        // Extra words come after those from the questions: in the last case "PARIS" meets "Paris"
        // already there and is dropped, so the spelling from the question stays.
        quiz.wbAdditional = c.extra;
        AddFillIn(quiz, "Paris", { "", "Lutetia" });
        AddMultipleChoice(quiz, { "Paris", "London", "paris" });
        const auto essay = quiz.AddQuestion();
        // An essay can hold text in the same field as a fill-in's answer, but the question type
        // decides, so this text must not turn up in any case.
        essay->questionType = questionRecord::kEssay;
        essay->TACorrectAnswer = "not a word of the bank";
        EXPECT_EQ(quiz.ReturnWordBank(), c.expected) << c.what;
        EXPECT_EQ(quiz.HasWordBank(), !c.expected.isEmpty()) << c.what;
        // This counts words before repeats are removed, so it can be larger than the bank: 5
        // against 4 in the last case.
        EXPECT_EQ(quiz.WordBankWordCount(), c.gathered) << c.what;
    }

    // A new quiz has only its empty slot 0, so the appended null is question 1, a real position
    // without a question, and gathering from it throws.
    Quiz gap;
    gap.useWordBank = true;
    gap.Questions.append(nullptr);
    EXPECT_THROW(gap.ReturnWordBank(), NilObjectException);
}

// Gathered in steps, a large bank comes out as one pass over the words would make it: each word
// once, ignoring case, written as it was first met, in dictionary order; and each step does a
// bounded share of the work.
TEST(QuizListOperations, ALargeWordBankGatheredInStepsIsTheBankOfOnePass)
{
    Quiz quiz;
    quiz.useWordBank = true;
    quiz.wbIncludeMC = true;
    QStringList extra;
    // A fixed start value and unsigned arithmetic that wraps at 32 bits give the same words on
    // every run, so a failure can be repeated.
    quint32 state = 12345;
    for (int i = 0; i < 20000; ++i) {
        state = state * 1103515245 + 12345;
        // There are at most 5000 different values among 20,000 words, so many repeats are certain.
        // Base 36 gives words with letters in them, which the change of case below needs.
        QString word = QString::number(state % 5000, 36);
        // Taken from the higher bits. About a third of the words become upper case, so the same
        // word turns up in both spellings and which was met first matters.
        if ((state >> 20) % 3 == 0)
            word = word.toUpper();
        extra.append(word);
    }
    quiz.wbAdditional = extra;
    AddMultipleChoice(quiz, { "Paris", "London", "paris" });

    // Built in the order of gathering, questions before extras, because the first spelling met is
    // the one kept. The third choice, "paris", is left out here as a repeat of "Paris".
    QStringList expected = QStringList { "Paris", "London" } + extra;
    General::RemoveDuplicates(expected);
    // With repeats gone, no two words compare equal, so the sort has only one possible result even
    // though std::sort does not keep the order of equal items.
    std::sort(expected.begin(), expected.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });

    // The steps write into this list, so it is declared first and outlives them.
    QStringList words;
    CooperativeSteps steps = quiz.ReturnWordBankSteps(words);
    int turns = 0;
    // Step returns true while work is left. The call that finishes returns false and is not
    // counted.
    while (steps.Step())
        ++turns;
    EXPECT_EQ(words, expected);
    // Integer division gives 4, so at least four turns are asked for: a single step may not take
    // in the whole list.
    EXPECT_GE(turns, 20000 / 4096) << "the work came in steps";
    EXPECT_TRUE(quiz.HasWordBank());
}

// A quiz whose lists reach a limit of what the test window shows is shown; one more, and the reason
// names the question and the list.
TEST(QuizListOperations, ListsBeyondWhatTheTestWindowShowsAreNamed)
{
    // The entries are empty resources; only their number matters to the check.
    const auto attachments = [](qsizetype count) {
        QList<std::shared_ptr<resource>> list;
        for (qsizetype i = 0; i < count; ++i)
            list.append(std::make_shared<resource>());
        return list;
    };
    // Each text is a different number, so removing repeats from a word bank would not shorten the
    // list.
    const auto texts = [](qsizetype count) {
        QStringList list;
        for (qsizetype i = 0; i < count; ++i)
            list.append(QString::number(i));
        return list;
    };
    // The reasons spell out the limit and the limit plus one as plain numbers, so a change to one
    // of the constants also has to be made in the text here.
    const struct
    {
        const char* what;
        // Sets the list to the given length and does not add to it, so it can be called twice on
        // one quiz, first at the limit and then one past it.
        std::function<void(Quiz&, qsizetype)> fill;
        qsizetype most;
        QString reason;
    } cases[] = {
        { "the quiz's attachments", [&](Quiz& quiz, qsizetype n) { quiz.Resources = attachments(n); },
            Quiz::kMostQuizAttachments,
            "the quiz has 101 attachments of its own, more than the 100 the test window shows." },
        { "a question's attachments",
            [&](Quiz& quiz, qsizetype n) { quiz.Question(2)->resources = attachments(n); },
            Quiz::kMostQuestionAttachments,
            "question 2 has 101 attachments, more than the 100 the test window shows." },
        { "matching pairs",
            [&](Quiz& quiz, qsizetype n) {
                // The question starts as an essay and has to become a matching question for its
                // pairs to be shown. Both columns get the same length, so the number of pairs is
                // not in doubt.
                quiz.Question(2)->questionType = questionRecord::kMatching;
                quiz.Question(2)->matches = texts(n);
                quiz.Question(2)->matches2 = texts(n);
            },
            Quiz::kMostMatchingPairs,
            "question 2 has 51 matching pairs, more than the 50 the test window shows." },
        { "survey choices",
            [&](Quiz& quiz, qsizetype n) {
                quiz.Question(2)->questionType = questionRecord::kSurvey;
                quiz.Question(2)->SurveyChoices = texts(n);
            },
            Quiz::kMostSurveyChoices,
            "question 2 has 501 survey choices, more than the 500 the test window shows." },
        { "words",
            [&](Quiz& quiz, qsizetype n) {
                // The bank has to be switched on: switched off, it gathers nothing, however many
                // extra words there are.
                quiz.useWordBank = true;
                quiz.wbAdditional = texts(n);
            },
            Quiz::kMostWordBankWords,
            "the word bank holds 100001 words, more than the 100000 the test window shows." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Quiz quiz;
        // Two questions, with the long list always on the second, so that the reason has to name
        // the right number and not simply the first question.
        quiz.AddQuestion()->questionType = questionRecord::kEssay;
        quiz.AddQuestion()->questionType = questionRecord::kEssay;
        EXPECT_EQ(quiz.ShowingProblem(), QString());
        c.fill(quiz, c.most);
        // The limit itself is allowed, and an empty text means that there is nothing to report.
        EXPECT_EQ(quiz.ShowingProblem(), QString());
        c.fill(quiz, c.most + 1);
        EXPECT_EQ(quiz.ShowingProblem(), c.reason);
    }
}

TEST(QuizListOperations, RenumberingClosesGapsAndSetsPositionsAndOwner)
{
    Quiz quiz;
    AddStudents(quiz, { "A", "B", "C", "D" });
    // Leaves an empty position in the middle without shortening the list, the state that
    // renumbering has to repair.
    quiz.Students[2].reset();
    // A wrong number and a missing owner on a student who stays. Closing the gap is not enough;
    // both have to be set again.
    quiz.Students[4]->index = 40;
    quiz.Students[4]->parent = nullptr;
    QuizDecoderTestAccess::renumberStudents(quiz);
    EXPECT_EQ(Names(quiz), QStringList({ "A", "C", "D" }));
    // Slot 0 is empty by design and must not be closed up like the other gaps, or every student
    // would move to a number one too low.
    EXPECT_EQ(quiz.Students.at(0), nullptr);
    for (int32_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(quiz.Student(i)->index, i);
        EXPECT_EQ(quiz.Student(i)->parent, &quiz);
    }

    for (int i = 0; i < 4; ++i)
        quiz.AddQuestion()->question = QString::number(i + 1);
    // This time the gaps are at the first and last positions, so question "2" has to move down to
    // 1 and the list has to end after "3".
    quiz.Questions[1].reset();
    quiz.Questions[4].reset();
    QuizDecoderTestAccess::renumberQuestions(quiz);
    ASSERT_EQ(quiz.QuestionCount(), 2);
    EXPECT_EQ(quiz.Question(1)->question, "2");
    EXPECT_EQ(quiz.Question(2)->question, "3");
    EXPECT_EQ(quiz.Question(2)->index, 2);

    // With no questions at all, the empty slot 0 stays, which leaves a list of size 1.
    Quiz none;
    QuizDecoderTestAccess::renumberQuestions(none);
    EXPECT_EQ(none.Questions.size(), 1);
}

namespace {

// A quiz of `count` questions named "1", "2", ... and students whose answers name their question:
// under question n each student has the typed answer "n", the choice n, the override n and the
// essay points n, so where an answer ends up shows which question it came from.
void AddAnsweredQuestions(Quiz& quiz, int count, int students)
{
    // The text is the original number and stays with the question when it moves, so the checks can
    // tell where each question came from.
    for (int n = 1; n <= count; ++n)
        quiz.AddQuestion()->question = QString::number(n);
    for (int s = 0; s < students; ++s) {
        const auto student = quiz.AddStudent();
        student->Name = QStringLiteral("S%1").arg(s + 1);
        for (int n = 1; n <= count; ++n) {
            // These are five separate stores for each student. An operation that moved four and
            // forgot one would leave wrong values under a question, which
            // ExpectAnswersFollowTheirQuestions would report.
            student->SetTAAnswerGiven(n, QString::number(n));
            student->SetMCAnswerGiven(n, n);
            student->SetForceCorrect(n, n);
            student->SetTGPoints(n, n);
            // The middle argument is the matching pair, counted from 0, so only the first pair of
            // each question is filled.
            student->SetMTAnswerGiven(n, 0, n);
        }
    }
}

// Besides collecting the texts, this checks that each question knows its position and its quiz, so
// a test that calls it covers the renumbering too.
QStringList QuestionTexts(const Quiz& quiz)
{
    QStringList texts;
    for (int32_t i = 1; i <= quiz.QuestionCount(); ++i) {
        EXPECT_EQ(quiz.Question(i)->index, i);
        EXPECT_EQ(quiz.Question(i)->parent, &quiz);
        texts << quiz.Question(i)->question;
    }
    return texts;
}

// Every student's answers must sit under the question they were given to: the answer under
// position i names the question now at i. Positions past the last question hold nothing.
void ExpectAnswersFollowTheirQuestions(const Quiz& quiz, int oldCount)
{
    for (int32_t s = 1; s <= quiz.StudentCount(); ++s) {
        const auto student = quiz.Student(s);
        // Runs to the count before the change and not the present one, so that answers left behind
        // beyond the last question are found.
        for (int32_t i = 1; i <= oldCount; ++i) {
            SCOPED_TRACE(QStringLiteral("student %1, question %2").arg(s).arg(i).toStdString());
            // The expected values are what an unanswered question gives: an empty text, 0 for the
            // choice and the override, and -1 for points and matching, where 0 could be a real
            // entry.
            if (i > quiz.QuestionCount()) {
                EXPECT_EQ(student->TAAnswerGiven(i), "");
                EXPECT_EQ(student->MCAnswerGiven(i), 0);
                EXPECT_EQ(student->ForceCorrect(i), 0);
                EXPECT_EQ(student->TGPoints(i), -1);
                EXPECT_EQ(student->MTAnswerGiven(i, 0), -1);
                continue;
            }
            const QString text = quiz.Question(i)->question;
            // Turns the text back into the original number. After the order 3, 1, 2, position 1
            // holds "3", so each of its answers must be 3.
            const int32_t number = text.toInt();
            EXPECT_EQ(student->TAAnswerGiven(i), text);
            EXPECT_EQ(student->MCAnswerGiven(i), number);
            EXPECT_EQ(student->ForceCorrect(i), number);
            EXPECT_EQ(student->TGPoints(i), number);
            EXPECT_EQ(student->MTAnswerGiven(i, 0), number);
        }
    }
}

} // namespace

TEST(QuizListUpkeep, ReorderingPutsQuestionsInTheGivenOrderAndTheAnswersFollow)
{
    // The order is a list of old numbers and also a selection: a question that is not named leaves
    // the quiz. Numbers outside it are skipped without leaving a gap, so { 4, 0, 2, -1, 9, 1 }
    // gives "2", "1".
    const struct
    {
        const char* what;
        QList<int32_t> order;
        QStringList expected;
    } cases[] = {
        { "a new order", { 3, 1, 2 }, { "3", "1", "2" } },
        { "only one named", { 2 }, { "2" } },
        { "numbers outside the quiz skipped", { 4, 0, 2, -1, 9, 1 }, { "2", "1" } },
        { "a repeat is taken once", { 3, 3, 1 }, { "3", "1" } },
        { "the same order", { 1, 2, 3 }, { "1", "2", "3" } },
        { "nothing", {}, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Quiz quiz;
        AddAnsweredQuestions(quiz, 3, 2);
        // Held only in the cases that leave question 2 out. The extra shared pointer keeps the
        // question alive after the quiz lets go of it, so its parent can still be looked at.
        const auto dropped = c.order.contains(2) ? nullptr : quiz.Question(2);

        quiz.ReorderQuestions(c.order);

        EXPECT_EQ(QuestionTexts(quiz), c.expected);
        EXPECT_EQ(quiz.Questions.at(0), nullptr);
        ExpectAnswersFollowTheirQuestions(quiz, 3);
        // A question that left no longer points at the quiz.
        if (dropped) {
            // Otherwise a question held elsewhere would go on referring to a quiz that no longer
            // contains it.
            EXPECT_EQ(dropped->parent, nullptr);
        }
    }

    // An empty position is skipped like a number outside the quiz.
    Quiz gap;
    AddAnsweredQuestions(gap, 3, 1);
    // Number 2 is within range here but has no question behind it, so the order 3, 2, 1 yields
    // only two questions.
    gap.Questions[2].reset();
    gap.ReorderQuestions({ 3, 2, 1 });
    EXPECT_EQ(QuestionTexts(gap), QStringList({ "3", "1" }));
}

TEST(QuizListUpkeep, RemovingQuestionsTakesTheirAnswersAndMovesTheRestDown)
{
    // The numbers mean positions before the call, which works when the highest is removed first.
    // Going upwards from { 2, 4 }, removing 2 would move question 5 into position 4, and "5" would
    // go instead of "4". With { 3, 3 }, question 4 has moved into position 3 by the second
    // removal, so both go.
    const struct
    {
        const char* what;
        QList<int32_t> numbers;
        QStringList expected;
        // The caller's list is sorted in place, and numbers that were ignored stay in it.
        QList<int32_t> sortedAfter;
    } cases[] = {
        { "two of five", { 2, 4 }, { "1", "3", "5" }, { 2, 4 } },
        { "unsorted", { 4, 2 }, { "1", "3", "5" }, { 2, 4 } },
        { "a number given twice removes twice", { 3, 3 }, { "1", "2", "5" }, { 3, 3 } },
        { "outside the quiz ignored", { 6, -1, 0, 1 }, { "2", "3", "4", "5" }, { -1, 0, 1, 6 } },
        { "all of them", { 1, 2, 3, 4, 5 }, {}, { 1, 2, 3, 4, 5 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Quiz quiz;
        AddAnsweredQuestions(quiz, 5, 3);
        // A position without a student is passed over.
        quiz.Students.append(nullptr);
        // A student with no answers at all, placed after the gap, so moving answers has to cope
        // with empty stores as well.
        quiz.AddStudent();
        // A copy, because the call sorts the list it is given and the table is constant.
        QList<int32_t> numbers = c.numbers;

        quiz.RemoveQuestions(numbers);

        EXPECT_EQ(numbers, c.sortedAfter);
        EXPECT_EQ(QuestionTexts(quiz), c.expected);
        quiz.Students.resize(4); // the gap and the student without answers
        ExpectAnswersFollowTheirQuestions(quiz, 5);
    }
}

TEST(QuizListUpkeep, RemovingStudentsRenumbersTheRest)
{
    // As with questions, the numbers are positions before the call: removing 1 and then 2 upwards
    // would take "A" and "C" and leave "B", where "C" is expected.
    const struct
    {
        const char* what;
        QList<int32_t> numbers;
        QStringList expected;
    } cases[] = {
        { "the first two of three", { 1, 2 }, { "C" } },
        { "unsorted", { 3, 1 }, { "B" } },
        { "outside the class ignored", { 0, 4, -2, 2 }, { "A", "C" } },
        { "none", {}, { "A", "B", "C" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Quiz quiz;
        AddStudents(quiz, { "A", "B", "C" });
        // Keeps student "A" alive past a removal for the check of the parent at the end.
        const auto first = quiz.Student(1);
        QList<int32_t> numbers = c.numbers;

        quiz.RemoveStudents(numbers);

        EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
        EXPECT_EQ(Names(quiz), c.expected);
        for (int32_t i = 1; i <= quiz.StudentCount(); ++i) {
            EXPECT_EQ(quiz.Student(i)->index, i);
            EXPECT_EQ(quiz.Student(i)->parent, &quiz);
        }
        // Both sides are covered: the link is cleared when "A" was removed and untouched when "A"
        // stayed.
        EXPECT_EQ(first->parent, c.expected.contains("A") ? &quiz : nullptr);
    }
}

TEST(QuizListUpkeep, RemovingOneQuestionOrStudentByItsNumber)
{
    const struct
    {
        const char* what;
        // Used for both the question and the student, as the quiz has four of each. Numbers
        // outside 1 to 4 change nothing and raise no error, and 0 must not remove the empty first
        // slot.
        int32_t number;
        QStringList questions;
        QStringList students;
    } cases[] = {
        { "the second of four", 2, { "1", "3", "4" }, { "S1", "S3", "S4" } },
        { "the last", 4, { "1", "2", "3" }, { "S1", "S2", "S3" } },
        { "past the last removes nothing", 5, { "1", "2", "3", "4" }, { "S1", "S2", "S3", "S4" } },
        { "position 0 holds nothing to remove", 0, { "1", "2", "3", "4" }, { "S1", "S2", "S3", "S4" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Quiz quiz;
        AddAnsweredQuestions(quiz, 4, 4);

        quiz.RemoveQuestion(c.number);
        EXPECT_EQ(QuestionTexts(quiz), c.questions);
        // The count before the removal is passed, so position 4 is also checked to be empty once a
        // question has gone.
        ExpectAnswersFollowTheirQuestions(quiz, 4);

        // Comes after the question checks, since those go through all the students and their
        // answers.
        quiz.RemoveStudent(c.number);
        EXPECT_EQ(Names(quiz), c.students);
        for (int32_t i = 1; i <= quiz.StudentCount(); ++i)
            EXPECT_EQ(quiz.Student(i)->index, i);
    }
}

TEST(QuizListUpkeep, FinishedAndCancelledStudentsByStatus)
{
    Quiz quiz;
    EXPECT_TRUE(quiz.GetFinishedStudents().isEmpty());
    // Status 0 is finished and both -1 and -2 count as cancelled. Three students share a name when
    // case is ignored, so the status has to decide between them.
    AddStudents(quiz, { "Ann", "ann", "Bob", "ANN", "Cy" }, { 0, -1, 0, -2, 2 });
    // Only the two cancelled students have directory names, and the two differ, so a search by
    // directory name can tell them apart where the plain name cannot.
    quiz.Student(2)->LDAPDistinguishedName = QStringLiteral("uid=ann,dc=school");
    quiz.Student(4)->LDAPDistinguishedName = QStringLiteral("uid=ann2,dc=school");

    const auto finished = quiz.GetFinishedStudents();
    ASSERT_EQ(finished.size(), 2);
    // Compares pointers: the list holds the quiz's own students, in their order there, and not
    // copies.
    EXPECT_EQ(finished.at(0), quiz.Student(1));
    EXPECT_EQ(finished.at(1), quiz.Student(3));

    const struct
    {
        const char* text;
        bool byDirectoryName;
        int expected; // position, 0 none
    } cases[] = {
        { "Ann", false, 2 }, // the finished Ann is passed over; the lower of two cancelled wins
        { "UID=ANN2,DC=SCHOOL", true, 4 },
        { "Ann", true, 0 }, // by directory name only: names are not compared
        { "uid=ann,dc=school", false, 0 }, { "Bob", false, 0 }, // finished
        { "Cy", false, 0 }, // status 2 is neither finished nor cancelled
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto found = quiz.FindCanceledStudent(QString::fromUtf8(c.text), c.byDirectoryName);
        // Position 0 in the table stands for no match, for which a null pointer is returned.
        EXPECT_EQ(found, c.expected == 0 ? nullptr : quiz.Student(c.expected));
    }
}
