// The student_record target's check (StudentRecordChecks.h) passes the program's reader and
// writer of a student's record, answers of every type included, and names the field a fault
// planted in the writer changes; the target's corpus holds matching answers that are no
// involution, without which a writer that reverses each pair would pass (a pair reversed twice is
// the pair again).
#include "StudentRecordChecks.h"
#include "platform/PlantedFaults.h"
#include "support/FuzzTargetRuns.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// An upload of the student of the quiz of every type, answering every question; the matching
// question's left sides are matched to their right sides by `matches`.
QByteArray answeredUpload(const QList<int32_t>& matches)
{
    auto quiz = StudentRecordChecks::QuizWithEveryType();
    studentRecord& student = *quiz->Student(1);
    student.Name = QStringLiteral("Ann");
    student.Email = QStringLiteral("ann@example.test");
    for (int32_t q = 1; q <= quiz->QuestionCount(); ++q) {
        switch (quiz->Question(q)->Type()) {
        case questionRecord::kMultipleChoice:
            student.SetMCAnswerGiven(q, 3);
            break;
        case questionRecord::kFillInTheBlank:
            student.SetTAAnswerGiven(q, QStringLiteral("typed"));
            break;
        case questionRecord::kEssay:
            student.SetTGAnswerGiven(q, QStringLiteral("An essay."));
            break;
        case questionRecord::kTrueFalse:
            student.SetTrueFalseAnswer(q, 2);
            break;
        case questionRecord::kMatching:
            for (qsizetype left = 0; left < matches.size(); ++left)
                student.SetMTAnswerGiven(q, static_cast<int32_t>(left), matches.at(left));
            break;
        case questionRecord::kMultipleSelect: {
            auto chosen = std::make_shared<integerArray>();
            chosen->integers = { 1, 4 };
            student.SetMSAnswerGiven(q, chosen);
            break;
        }
        case questionRecord::kNumeric:
            student.SetNumericAnswerGiven(q, QStringLiteral("2.5"));
            break;
        case questionRecord::kSurvey:
            student.SetSVAnswerGiven(q, 1);
            break;
        }
    }
    return StudentRecordChecks::StudentsOf(*quiz);
}

// Each left side to the next right side: no pair is the other reversed.
const QList<int32_t> kRotated = { 1, 2, 0 };

} // namespace

TEST(StudentRecordFuzzTarget, TheProgramsRecordsPass)
{
    for (const QList<int32_t>& matches :
        { kRotated, QList<int32_t> { 2, -1, 0 }, QList<int32_t> { 0, 1, 2 } }) {
        const StudentRecordChecks::Outcome outcome = StudentRecordChecks::Check(answeredUpload(matches));
        EXPECT_TRUE(outcome.compared);
        EXPECT_EQ(outcome.fault, QString());
    }
}

// The check names the field that differs, not only that the bytes do: a writer that reverses
// each matching pair, which every save changes again.
TEST(StudentRecordFuzzTarget, AFaultPlantedInTheWriterIsCaughtByItsField)
{
    if (!PlantedFaults::SeamsCompiledIn())
        GTEST_SKIP() << "this build has no seams to plant faults in";
    const QByteArray upload = answeredUpload(kRotated);
    const FuzzTargetRuns::PlantedFault planted(PlantedFaults::Fault::MatchingPairsWrittenReversed);
    const StudentRecordChecks::Outcome outcome = StudentRecordChecks::Check(upload);
    EXPECT_TRUE(outcome.fault.contains(QStringLiteral("question 6 match of left side 0: 1, then 2")))
        << qPrintable(outcome.fault);
}

TEST(StudentRecordFuzzTarget, TheCorpusCatchesAWriterThatReversesMatchingPairs)
{
    if (!PlantedFaults::SeamsCompiledIn())
        GTEST_SKIP() << "this build has no seams to plant faults in";
    const QDir corpus(QStringLiteral(PELLIDOR_SOURCE_DIR "/fuzz/corpus/student_record"));
    const QStringList inputs = corpus.entryList(QDir::Files);
    ASSERT_FALSE(inputs.isEmpty());
    const FuzzTargetRuns::PlantedFault planted(PlantedFaults::Fault::MatchingPairsWrittenReversed);
    qsizetype caught = 0;
    for (const QString& name : inputs) {
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(name);
        if (StudentRecordChecks::Check(file.readAll()).fault.contains(QStringLiteral("match of left side")))
            ++caught;
    }
    EXPECT_GE(caught, 1) << "of " << inputs.size() << " inputs";
}
