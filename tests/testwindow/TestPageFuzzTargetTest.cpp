// The test page target's check (TestPageChecks.h) passes the program's page, short and long
// enough that panels far from the view are let go and made again, in order and shuffled, and
// quizzes built from models; it catches a fault planted in the page (its second panel showing the
// first question) and, against the model, one planted in the reader (each question's points taken
// from the question before), which the page of the quiz as read shows faithfully.
#include "TestPageChecks.h"
#include "TestWindowSupport.h"
#include "platform/PlantedFaults.h"
#include "streams/SmartWriteBuffer.h"
#include "support/FuzzTargetRuns.h"

#include <QByteArray>
#include <QTimer>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

class TestPageFuzzTargetTest : public TestWindowTest
{
protected:
    // A question of every type (and one of a type the program does not know), each with a text
    // of its own, `rounds` times over, in the line form of a download.
    QByteArray quizOfEveryType(int rounds)
    {
        QList<int32_t> types;
        for (int32_t type = questionRecord::kFirstType; type <= questionRecord::kLastType + 1; ++type)
            types.append(type);
        for (int round = 1; round <= rounds; ++round) {
            for (const int32_t type : std::as_const(types)) {
                auto question
                    = AddQuestion(type, QStringLiteral("Question %1 of type %2").arg(round).arg(type));
                for (int32_t n = 1; n <= 3; ++n)
                    question->SetChoice(n, QStringLiteral("choice %1 of %2").arg(n).arg(round));
                question->matches = { QStringLiteral("left %1").arg(round), QStringLiteral("other left") };
                question->matches2 = { QStringLiteral("right"), QStringLiteral("other right") };
                question->SurveyChoices = { QStringLiteral("yes"), QStringLiteral("no %1").arg(round) };
                question->essayIsSingleLine = round % 2 == 0;
            }
        }
        SmartWriteBuffer buffer(4096);
        quiz->writeQuizToStream(buffer, true, nullptr);
        return buffer.GetBinaryData(true);
    }
};

} // namespace

TEST_F(TestPageFuzzTargetTest, TheProgramsPagePassesInOrderAndShuffled)
{
    for (const bool shuffled : { false, true }) {
        quiz->giveRandomOrder = shuffled;
        quiz->MCRandom = shuffled;
        const TestPageChecks::Outcome outcome = TestPageChecks::Check(quizOfEveryType(4));
        EXPECT_TRUE(outcome.compared) << "shuffled " << shuffled;
        EXPECT_EQ(outcome.fault, QString()) << "shuffled " << shuffled;
        quiz->Questions.resize(1);
    }
}

// The check's limit for building a page is on processor time, as the replay's is: a page held up
// for longer than the limit while the program does not work (a busy machine that gives it no
// processor) is built and checked as any other.
TEST_F(TestPageFuzzTargetTest, APageHeldUpWithoutWorkingIsNoHang)
{
    quizOfEveryType(1);
    bool held = false;
    QTimer::singleShot(0, [&held] {
        held = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    });
    const TestPageChecks::Outcome outcome = TestPageChecks::BuildPage(quiz, student, nullptr, 1);
    EXPECT_TRUE(held);
    EXPECT_TRUE(outcome.compared);
    EXPECT_EQ(outcome.fault, QString());
}

TEST_F(TestPageFuzzTargetTest, ASecondPanelShowingTheFirstQuestionIsCaught)
{
    if (!PlantedFaults::SeamsCompiledIn())
        GTEST_SKIP() << "this build has no seams to plant faults in";
    const QByteArray lines = quizOfEveryType(4);
    PlantedFaults::Plant(PlantedFaults::Fault::PageSecondPanelShowsTheFirstQuestion);
    const TestPageChecks::Outcome outcome = TestPageChecks::Check(lines);
    PlantedFaults::Plant(PlantedFaults::Fault::None);
    EXPECT_TRUE(outcome.fault.contains(QStringLiteral("page position 2"))) << qPrintable(outcome.fault);
}

namespace {

// Movies and sounds of a model's quiz are not played, as in the target: the media framework is
// not this program's code.
class SilentMovies
{
public:
    SilentMovies()
    {
        MoviePlayback::SetFactory(
            [](QWidget*) { return std::make_unique<TestPageChecks::SilentPlayback>(); });
    }
    ~SilentMovies() { MoviePlayback::SetFactory(nullptr); }
    SilentMovies(const SilentMovies&) = delete;
    SilentMovies& operator=(const SilentMovies&) = delete;
};

// The check of a quiz built from the input as a model.
QString modelFault(const QByteArray& input)
{
    QByteArray model = input;
    model[0] = static_cast<char>(model[0] | 1);
    return TestPageChecks::OnBytes(
        reinterpret_cast<const uint8_t*>(model.constData()), static_cast<size_t>(model.size()))
        .fault;
}

} // namespace

TEST_F(TestPageFuzzTargetTest, PagesOfModelsPass)
{
    const SilentMovies silent;
    const FuzzTargetRuns::Run run = FuzzTargetRuns::UntilCaught(modelFault, 4, 3, 600);
    EXPECT_EQ(run.caughtAt, -1) << qPrintable(run.fault);
}

TEST_F(TestPageFuzzTargetTest, AReaderThatTakesPointsFromTheQuestionBeforeIsCaughtAgainstTheModel)
{
    if (!PlantedFaults::SeamsCompiledIn())
        GTEST_SKIP() << "this build has no seams to plant faults in";
    const SilentMovies silent;
    const FuzzTargetRuns::PlantedFault planted(PlantedFaults::Fault::QuestionPointsFromThePreviousQuestion);
    const FuzzTargetRuns::Run run = FuzzTargetRuns::UntilCaught(modelFault, 40, 3, 600);
    EXPECT_GE(run.caughtAt, 0);
}
