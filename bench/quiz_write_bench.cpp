// Writing a whole quiz as records: the serialised quiz and a file save write every question once,
// so the writers must grow linearly with the quiz (no rescans, no per-question copies of the
// buffer). The complexity fits over 250 to 2,000 questions should come out as O(N).
//
// BM_WriteRecords measures the writers alone (records handed to a stream that only counts them);
// BM_WriteQuiz adds the line-form buffer. Each iteration of the latter takes a fresh block of
// up to 16 MiB, so on systems where first touches of memory are dear (virtual machines) the
// largest sizes also pay the allocator's page faults; run with
// MALLOC_MMAP_THRESHOLD_=33554432 MALLOC_TRIM_THRESHOLD_=2000000000 MALLOC_TOP_PAD_=67108864
// to keep those out of the fit.
#include "questions/questionRecord.h"
#include "questions/resource.h"
#include "quiz/Quiz.h"
#include "streams/SmartStream.h"
#include "streams/SmartWriteBuffer.h"
#include "students/EvaluationEntry.h"
#include "students/studentRecord.h"
#include "styledtext/FormattedText.h"

#include <QByteArray>
#include <QString>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Takes records and keeps only a count of their bytes.
class CountingStream : public SmartStream
{
public:
    BSpacket readPacket() override { return BSpacket(); }
    void writePacket(const BSpacket& packet) override
    {
        bytes += packet.bString.size() + packet.bString2.size() + packet.bString3.size()
            + packet.bString4.size();
    }
    void writePString(const QByteArray&) override { }
    QByteArray readPString() override { return QByteArray(); }
    bool eof() override { return true; }
    void close() override { }
    bool isEncrypted() const override { return false; }
    void isEncrypted(bool) override { }
    qint64 getPosition() override { return bytes; }
    qint64 getLength() override { return bytes; }

    qint64 bytes = 0;
};

// A quiz of `questions` questions of every type in turn, each with a styled text, with
// choices where the type has them, a web link and a small picture; one student answered all.
std::unique_ptr<Quiz> GeneratedQuiz(int questions)
{
    auto quiz = std::make_unique<Quiz>();
    quiz->name = QStringLiteral("Generated quiz");
    quiz->author = QStringLiteral("Benchmark");
    quiz->moreInfo = QStringLiteral("Answer every question.\r\nTake your time.");
    quiz->EvaluationEntries = { std::make_shared<EvaluationEntry>(50, QStringLiteral("Half way")),
        std::make_shared<EvaluationEntry>(90, QStringLiteral("Excellent")) };
    const QByteArray picture(4096, '\x5a');
    for (int i = 1; i <= questions; ++i) {
        auto q = quiz->AddQuestion();
        q->questionType = questionRecord::kFirstType + (i - 1) % questionRecord::kTypeCount;
        q->question = QStringLiteral("Question %1: which of these holds for the case below?").arg(i);
        q->StyledQuestion = std::make_shared<FormattedText>(q->question, FormattedText::kPlainText);
        q->wrongAnswerExplanation = QStringLiteral("See chapter %1.").arg(i % 12);
        q->pointValue = 1.5;
        switch (q->Type()) {
        case questionRecord::kMultipleChoice:
        case questionRecord::kMultipleSelect:
            for (int n = 1; n <= 5; ++n)
                q->SetChoice(n, QStringLiteral("Choice %1 of question %2").arg(n).arg(i));
            q->MCCorrectAnswer = 2;
            q->MSCorrectAnswers = { 1, 3 };
            break;
        case questionRecord::kFillInTheBlank:
            q->TACorrectAnswer = QStringLiteral("answer");
            q->moreCorrectAnswers = { QStringLiteral("another answer") };
            break;
        case questionRecord::kMatching:
            for (int n = 0; n < 4; ++n) {
                q->matches.append(QStringLiteral("Left %1").arg(n));
                q->matches2.append(QStringLiteral("Right %1").arg(n));
            }
            break;
        case questionRecord::kNumeric:
            q->NumericCorrectAnswer = 3.25;
            q->NumericPartialDoAllow = true;
            q->NumericPartialAllow = 0.5;
            break;
        case questionRecord::kSurvey:
            q->SurveyChoices
                = { QStringLiteral("Agree"), QStringLiteral("Neutral"), QStringLiteral("Disagree") };
            break;
        case questionRecord::kEssay:
        case questionRecord::kTrueFalse:
            break;
        }
        auto link = std::make_shared<resource>();
        link->type = resource::kWebLink;
        link->name = QStringLiteral("Reading");
        link->myWebLink = QStringLiteral("https://example.test/reading/%1").arg(i);
        auto image = std::make_shared<resource>();
        image->type = resource::kPicture;
        image->name = QStringLiteral("Figure %1").arg(i);
        image->originalName = QStringLiteral("figure%1.png").arg(i);
        image->mySoundMovieDAT = picture;
        q->resources = { link, image };
    }
    auto student = quiz->AddStudent();
    student->Name = QStringLiteral("Student");
    for (int i = 1; i <= questions; ++i) {
        student->SetMCAnswerGiven(i, 2);
        student->SetTAAnswerGiven(i, QStringLiteral("answer"));
        student->SetMTAnswerGiven(i, 0, 1);
        student->SetNumericAnswerGiven(i, QStringLiteral("3.5"));
    }
    return quiz;
}

void BM_WriteQuiz(benchmark::State& state)
{
    const auto quiz = GeneratedQuiz(static_cast<int>(state.range(0)));
    qint64 bytes = 0;
    for (auto _ : state) {
        SmartWriteBuffer buffer;
        quiz->writeQuizToStream(buffer, true, nullptr);
        bytes = buffer.GetBinaryDataLength();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.SetComplexityN(state.range(0));
    state.counters["quiz_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteQuiz)->RangeMultiplier(2)->Range(250, 2000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_WriteRecords(benchmark::State& state)
{
    const auto quiz = GeneratedQuiz(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CountingStream stream;
        quiz->writeQuizToStream(stream, true, nullptr);
        benchmark::DoNotOptimize(stream.bytes);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WriteRecords)->RangeMultiplier(2)->Range(250, 2000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_WriteResults(benchmark::State& state)
{
    const auto quiz = GeneratedQuiz(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        SmartWriteBuffer buffer;
        quiz->writeResultsToStream(buffer, nullptr);
        benchmark::DoNotOptimize(buffer.GetBinaryDataLength());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WriteResults)->RangeMultiplier(2)->Range(250, 2000)->Unit(benchmark::kMillisecond)->Complexity();

// The serialised quiz of 2,000 questions, built (written and compressed) on a fresh quiz each
// time: what a teacher's server pays once per quiz.
void BM_SerialisedQuiz2000(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto quiz = GeneratedQuiz(2000);
        state.ResumeTiming();
        benchmark::DoNotOptimize(quiz->GetBinaryDataLength(false));
        state.PauseTiming();
        quiz.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SerialisedQuiz2000)->Unit(benchmark::kMillisecond);

} // namespace
