// Names already taken, equal names made distinct, the word bank and the renumbering.
#include "RecordTestHelpers.h"
#include "questions/questionRecord.h"
#include "quiz/Quiz.h"
#include "students/studentRecord.h"
#include "util/RuntimeException.h"

#include <gtest/gtest.h>

namespace {

void AddStudents(Quiz& quiz, const QStringList& names, const QList<int32_t>& statuses = {})
{
    for (qsizetype i = 0; i < names.size(); ++i) {
        const auto s = quiz.AddStudent();
        s->Name = names[i];
        s->CurrentStatus = i < statuses.size() ? statuses[i] : 0;
    }
}

QStringList Names(const Quiz& quiz)
{
    QStringList names;
    for (int32_t i = 1; i <= quiz.StudentCount(); ++i)
        names << quiz.Student(i)->Name;
    return names;
}

std::shared_ptr<questionRecord> AddMultipleChoice(Quiz& quiz, const QStringList& choices)
{
    const auto q = quiz.AddQuestion();
    q->questionType = questionRecord::kMultipleChoice;
    for (qsizetype i = 0; i < choices.size(); ++i)
        q->SetChoice(i + 1, choices[i]);
    return q;
}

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
    AddStudents(quiz, { "Ann Lee", "Bo Chen", "Cy" }, { 0, -1, 2 });
    struct Case
    {
        const char* name;
        bool exists;
    };
    for (const Case& c : QList<Case> { { "ann lee", true }, { "ANN LEE", true }, { "Bo Chen", false },
             { "cy", true }, { "Ann", false }, { "", false } })
        EXPECT_EQ(quiz.nameExists(c.name), c.exists) << c.name;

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

TEST(QuizListOperations, EqualNamesInALargeClassAreNumberedInOneOrder)
{
    Quiz quiz;
    QStringList names;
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
    };
    const QList<Case> cases = {
        { "off", false, true, true, { "x" }, {} },
        { "choices and first answers", true, true, false, {}, { "London", "Paris" } },
        { "without choices", true, false, false, {}, { "Paris" } },
        { "with further answers", true, false, true, {}, { "Lutetia", "Paris" } },
        { "extra words, an empty one first", true, false, false, { "zebra", "", "PARIS", "apple" },
            { "", "apple", "Paris", "zebra" } },
    };
    for (const Case& c : cases) {
        Quiz quiz;
        quiz.useWordBank = c.useWordBank;
        quiz.wbIncludeMC = c.includeMC;
        quiz.wbAlsoIncludeMore = c.includeMore;
        quiz.wbAdditional = c.extra;
        AddFillIn(quiz, "Paris", { "", "Lutetia" });
        AddMultipleChoice(quiz, { "Paris", "London", "paris" });
        const auto essay = quiz.AddQuestion();
        essay->questionType = questionRecord::kEssay;
        essay->TACorrectAnswer = "not a word of the bank";
        EXPECT_EQ(quiz.ReturnWordBank(), c.expected) << c.what;
    }

    Quiz gap;
    gap.useWordBank = true;
    gap.Questions.append(nullptr);
    EXPECT_THROW(gap.ReturnWordBank(), NilObjectException);
}

TEST(QuizListOperations, RenumberingClosesGapsAndSetsPositionsAndOwner)
{
    Quiz quiz;
    AddStudents(quiz, { "A", "B", "C", "D" });
    quiz.Students[2].reset();
    quiz.Students[4]->index = 40;
    quiz.Students[4]->parent = nullptr;
    QuizDecoderTestAccess::renumberStudents(quiz);
    EXPECT_EQ(Names(quiz), QStringList({ "A", "C", "D" }));
    EXPECT_EQ(quiz.Students.at(0), nullptr);
    for (int32_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(quiz.Student(i)->index, i);
        EXPECT_EQ(quiz.Student(i)->parent, &quiz);
    }

    for (int i = 0; i < 4; ++i)
        quiz.AddQuestion()->question = QString::number(i + 1);
    quiz.Questions[1].reset();
    quiz.Questions[4].reset();
    QuizDecoderTestAccess::renumberQuestions(quiz);
    ASSERT_EQ(quiz.QuestionCount(), 2);
    EXPECT_EQ(quiz.Question(1)->question, "2");
    EXPECT_EQ(quiz.Question(2)->question, "3");
    EXPECT_EQ(quiz.Question(2)->index, 2);

    Quiz none;
    QuizDecoderTestAccess::renumberQuestions(none);
    EXPECT_EQ(none.Questions.size(), 1);
}
