// The model targets of the quiz file, the download and the student's record (QuizModelChecks.h)
// pass the program's own readers and writers, and catch every fault planted in them, each within
// a short run: a field a reader drops or a writer leaves out, the older readers' copies and
// grading codes, an override at the lowest Int32, a multiple-select answer of three choices, two
// fields swapped, a style lost from a styled text, a question's points taken from the one before,
// a styled form made up for a plain text attachment (which a second save writes out), matching
// pairs written the wrong way round.
#include "QuizModelChecks.h"
#include "platform/PlantedFaults.h"
#include "support/FuzzTargetRuns.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

namespace {

using Fault = PlantedFaults::Fault;

struct Target
{
    const char* name;
    QuizModelChecks::Outcome (*check)(FuzzedDataProvider&);
};

const Target kQuizFile { "quiz_file_model", QuizModelChecks::QuizFile };
const Target kDownload { "quiz_download_model", QuizModelChecks::Download };
const Target kStudentRecord { "student_record_model", QuizModelChecks::StudentRecord };

FuzzTargetRuns::Check checkOf(const Target& target)
{
    return [check = target.check](const QByteArray& input) {
        return QuizModelChecks::OnBytes(
            check, reinterpret_cast<const uint8_t*>(input.constData()), static_cast<size_t>(input.size()))
            .fault;
    };
}

} // namespace

TEST(QuizModelFuzzTargets, TheProgramsReadersAndWritersPass)
{
    for (const Target& target : { kQuizFile, kDownload, kStudentRecord }) {
        const FuzzTargetRuns::Run run = FuzzTargetRuns::UntilCaught(checkOf(target), 150, 7);
        EXPECT_EQ(run.caughtAt, -1) << target.name << ": " << qPrintable(run.fault);
    }
}

TEST(QuizModelFuzzTargets, EveryFaultPlantedInTheRecordsIsCaughtInAShortRun)
{
    if (!PlantedFaults::SeamsCompiledIn())
        GTEST_SKIP() << "this build has no seams to plant faults in";
    const struct
    {
        Fault fault;
        QList<Target> caughtBy;
    } cases[] = {
        { Fault::StudentBrowserIDNotRead, { kQuizFile, kDownload, kStudentRecord } },
        { Fault::StudentIDNotRead, { kQuizFile, kDownload, kStudentRecord } },
        { Fault::StudentEmailNotWritten, { kQuizFile, kDownload, kStudentRecord } },
        { Fault::EssayGradeCodesSwapped, { kQuizFile, kDownload, kStudentRecord } },
        { Fault::OverrideCappedBeforeItsSign, { kQuizFile, kDownload, kStudentRecord } },
        { Fault::MultipleSelectAnswerCutAfterTwo, { kQuizFile, kDownload, kStudentRecord } },
        // The student's record brings no question of its own to read.
        { Fault::NumericAllowancesSwapped, { kQuizFile, kDownload } },
        { Fault::XmlSuperscriptAndSubscriptSwapped, { kQuizFile, kDownload, kStudentRecord } },
        { Fault::XmlItalicNotWritten, { kQuizFile, kDownload, kStudentRecord } },
        { Fault::QuestionPointsFromThePreviousQuestion, { kQuizFile, kDownload } },
        { Fault::PlainAttachmentReadWithAStyledForm, { kQuizFile, kDownload } },
        { Fault::MatchingPairsWrittenReversed, { kQuizFile, kDownload, kStudentRecord } },
    };
    for (const auto& c : cases) {
        const FuzzTargetRuns::PlantedFault planted(c.fault);
        for (const Target& target : c.caughtBy) {
            const FuzzTargetRuns::Run run = FuzzTargetRuns::UntilCaught(checkOf(target), 400);
            EXPECT_GE(run.caughtAt, 0)
                << qPrintable(PlantedFaults::Name(c.fault)) << " passed " << target.name;
        }
    }
}
