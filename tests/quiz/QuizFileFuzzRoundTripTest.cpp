// The quiz file fuzz target's round trip must catch a reader that loses what it read, with or
// without the one record the first save changes, and must let that one change through.
#include "QuizFileRoundTrip.h"
#include "questions/questionRecord.h"
#include "questions/resource.h"
#include "quiz/Quiz.h"
#include "students/studentRecord.h"
#include "styledtext/FormattedText.h"

#include <QByteArray>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A results file: one multiple-choice question answered by one student, and with `textFile` a
// text file attached to the question, whose line ends the first save changes.
QByteArray answeredQuizFile(bool textFile)
{
    Quiz quiz;
    const auto question = quiz.AddQuestion();
    question->questionType = questionRecord::kMultipleChoice;
    question->question = QStringLiteral("Which one?");
    if (textFile) {
        auto notes = std::make_shared<resource>();
        notes->type = resource::kTextFile;
        notes->name = QStringLiteral("notes");
        notes->myTextFile = QStringLiteral("one\ntwo\n");
        question->resources = { notes };
    }
    const auto student = quiz.AddStudent();
    student->Name = QStringLiteral("Ann");
    student->SetMCAnswerGiven(1, 3);
    return QuizFileRoundTrip::ResultsFile(quiz);
}

// The reader with a fault planted after it: `lose` takes something from the quiz it read.
QuizFileRoundTrip::ReadBack faultyReader(std::function<void(Quiz&)> lose)
{
    return [lose](Quiz& quiz, const QByteArray& file) {
        const bool read = QuizFileRoundTrip::ReadWritten(quiz, file);
        if (read)
            lose(quiz);
        return read;
    };
}

void clearLastAnswer(Quiz& quiz)
{
    if (quiz.StudentCount() > 0 && quiz.QuestionCount() > 0)
        quiz.Student(quiz.StudentCount())->SetMCAnswerGiven(quiz.QuestionCount(), 0);
}

void cutLastCharacterOfTheTextFile(Quiz& quiz)
{
    for (int32_t i = 1; i <= quiz.QuestionCount(); ++i) {
        for (const auto& attachment : quiz.Question(i)->resources) {
            if (attachment->type != resource::kStyledText || attachment->myTextFile.isEmpty())
                continue;
            attachment->myTextFile.chop(1);
            if (attachment->myTextFileStyled)
                attachment->myTextFileStyled
                    = std::make_shared<FormattedText>(attachment->myTextFile, FormattedText::kPlainText);
        }
    }
}

} // namespace

TEST(QuizFileFuzzRoundTrip, TheProgramsReaderPassesWithAndWithoutATextFile)
{
    for (const bool textFile : { false, true }) {
        const QByteArray file = answeredQuizFile(textFile);
        ASSERT_FALSE(file.isEmpty());
        for (const bool append : { false, true }) {
            const QuizFileRoundTrip::Outcome outcome = QuizFileRoundTrip::Check(file, append);
            EXPECT_TRUE(outcome.compared) << "text file " << textFile << ", appended " << append;
            EXPECT_EQ(outcome.fault, QString()) << "text file " << textFile << ", appended " << append;
        }
    }
}

// The text file's record is the one a save may change, and only as the first save changes it.
TEST(QuizFileFuzzRoundTrip, OnlyTheFirstSavesChangeOfTheTextFileIsAllowed)
{
    const QByteArray file = answeredQuizFile(true);
    Quiz quiz;
    ASSERT_TRUE(QuizFileRoundTrip::ReadFile(quiz, file, false));
    const QByteArray first = QuizFileRoundTrip::ResultsFile(quiz);
    Quiz again;
    ASSERT_TRUE(QuizFileRoundTrip::ReadWritten(again, first));
    const QByteArray second = QuizFileRoundTrip::ResultsFile(again);
    ASSERT_NE(second, first);
    EXPECT_EQ(QuizFileRoundTrip::Difference(first, second), QString());
    // Read the other way round, the change is a loss of the styled form.
    EXPECT_NE(QuizFileRoundTrip::Difference(second, first), QString());
}

TEST(QuizFileFuzzRoundTrip, APlantedReaderFaultIsCaughtWithAndWithoutATextFile)
{
    const struct
    {
        const char* fault;
        std::function<void(Quiz&)> lose;
        bool textFile;
    } cases[] = {
        { "the last answer cleared", clearLastAnswer, false },
        { "the last answer cleared", clearLastAnswer, true },
        { "the text file's last character cut", cutLastCharacterOfTheTextFile, true },
    };
    for (const auto& c : cases) {
        for (const bool append : { false, true }) {
            const QuizFileRoundTrip::Outcome outcome
                = QuizFileRoundTrip::Check(answeredQuizFile(c.textFile), append, faultyReader(c.lose));
            EXPECT_TRUE(outcome.compared) << c.fault << ", text file " << c.textFile;
            EXPECT_NE(outcome.fault, QString())
                << c.fault << ", text file " << c.textFile << ", appended " << append;
        }
    }
}
