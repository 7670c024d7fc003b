// The byte-form quiz file target's round trip (QuizFileRoundTrip.h): it lets the program's reader
// through, with or without a text file attached, and catches a fault planted in the program's
// reader that changes a file from one save to the next (two fields swapped, two styles swapped, a
// styled form made up for the text file). A loss that is the same on every
// read leaves every save alike and passes it: the model target quiz_file_model is there for those
// (QuizModelFuzzTargetsTest.cpp).
#include "QuizFileRoundTrip.h"
#include "platform/PlantedFaults.h"
#include "questions/questionRecord.h"
#include "questions/resource.h"
#include "quiz/Quiz.h"
#include "students/studentRecord.h"
#include "styledtext/FormattedText.h"
#include "styledtext/FormattedTextRun.h"
#include "support/FuzzTargetRuns.h"

#include <QByteArray>
#include <gtest/gtest.h>

namespace {

// A results file: a multiple-choice question with a superscript in its styled text and a numeric
// question with two allowances, answered by one student; with `textFile` a text file with LF line
// ends attached to the first question.
QByteArray answeredQuizFile(bool textFile)
{
    Quiz quiz;
    const auto question = quiz.AddQuestion();
    question->questionType = questionRecord::kMultipleChoice;
    question->question = QStringLiteral("Which one?");
    question->StyledQuestion = std::make_shared<FormattedText>();
    auto squared = std::make_shared<FormattedTextRun>(QStringLiteral("2"));
    squared->Superscript = true;
    question->StyledQuestion->StyleRuns()
        = { std::make_shared<FormattedTextRun>(QStringLiteral("x")), squared };
    question->SetChoice(1, QStringLiteral("one"));
    question->SetChoice(2, QStringLiteral("two"));
    if (textFile) {
        auto notes = std::make_shared<resource>();
        notes->type = resource::kTextFile;
        notes->name = QStringLiteral("notes");
        notes->myTextFile = QStringLiteral("one\ntwo\n");
        question->resources = { notes };
    }
    const auto numeric = quiz.AddQuestion();
    numeric->questionType = questionRecord::kNumeric;
    numeric->question = QStringLiteral("How far?");
    numeric->NumericFullAllow = 0.5;
    numeric->NumericPartialDoAllow = true;
    numeric->NumericPartialAllow = 2;
    const auto student = quiz.AddStudent();
    student->Name = QStringLiteral("Ann");
    student->SetMCAnswerGiven(1, 2);
    student->SetNumericAnswerGiven(2, QStringLiteral("3.5"));
    return QuizFileRoundTrip::ResultsFile(quiz);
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

// A second save changes nothing, the text file's record included: it reads back without a styled
// form, as it was written.
TEST(QuizFileFuzzRoundTrip, ASecondSaveOfTheTextFileChangesNothing)
{
    const QByteArray file = answeredQuizFile(true);
    Quiz quiz;
    ASSERT_TRUE(QuizFileRoundTrip::ReadFile(quiz, file, false));
    const QByteArray first = QuizFileRoundTrip::ResultsFile(quiz);
    Quiz again;
    ASSERT_TRUE(QuizFileRoundTrip::ReadFile(again, first, false));
    again.PrivateID = quiz.PrivateID;
    EXPECT_EQ(QuizFileRoundTrip::ResultsFile(again), first);
}

TEST(QuizFileFuzzRoundTrip, AFaultPlantedInTheReaderThatChangesEverySaveIsCaught)
{
    if (!PlantedFaults::SeamsCompiledIn())
        GTEST_SKIP() << "this build has no seams to plant faults in";
    const struct
    {
        PlantedFaults::Fault fault;
        QList<bool> textFile; // the files, with and without the text file, in which it shows
    } cases[] = {
        { PlantedFaults::Fault::NumericAllowancesSwapped, { false, true } },
        { PlantedFaults::Fault::XmlSuperscriptAndSubscriptSwapped, { false, true } },
        { PlantedFaults::Fault::PlainAttachmentReadWithAStyledForm, { true } },
    };
    for (const auto& [fault, withTextFile] : cases) {
        for (const bool textFile : withTextFile) {
            const QByteArray file = answeredQuizFile(textFile);
            const FuzzTargetRuns::PlantedFault planted(fault);
            for (const bool append : { false, true }) {
                const QuizFileRoundTrip::Outcome outcome = QuizFileRoundTrip::Check(file, append);
                EXPECT_TRUE(outcome.compared) << qPrintable(PlantedFaults::Name(fault));
                EXPECT_NE(outcome.fault, QString()) << qPrintable(PlantedFaults::Name(fault))
                                                    << ", text file " << textFile << ", appended " << append;
            }
        }
    }
}
