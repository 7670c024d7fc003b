// The memory a downloaded quiz takes, on the realistic quiz of 2,000 questions: the peak while
// the received block is decoded and what the decoded quiz keeps, both as multiples of the
// inflated size and above what the program held before (the received compressed block
// included). The block decoded as a download gets it (in pieces, BM_StreamedQuizMemory) and there
// whole at once (BM_DecodedQuizMemory, inflated in one go into a buffer of the whole inflated
// size); and the download followed by the test window reading every styled text
// (BM_StreamedQuizMemoryStyledRead), which is what the quiz keeps while it is taken.
//
// Every allocation of the process (Qt's included) is counted: this program puts its own malloc
// family in front of the C library's.
#include "CountingMalloc.h"
#include "RealisticQuiz.h"
#include "quiz/Quiz.h"
#include "quiz/QuizBlockDecoder.h"
#include "streams/GZip.h"

#include <benchmark/benchmark.h>

namespace {

// The session's decode of a received block: whole, or as it arrives in pieces of 64 KB.
std::shared_ptr<Quiz> Decode(const QByteArray& compressed, qint64 plainSize, bool inPieces)
{
    QuizBlockDecoder decoder(compressed.size(), plainSize, true);
    qsizetype given = 0;
    if (inPieces) {
        constexpr qsizetype kPiece = 64 * 1024;
        for (; given + kPiece < compressed.size(); given += kPiece)
            decoder.Receive(QByteArrayView(compressed).sliced(given, kPiece));
    }
    decoder.Complete(QByteArrayView(compressed).sliced(given));
    if (!decoder.Decode(nullptr))
        return nullptr;
    return decoder.TheQuiz();
}

void QuizMemory(benchmark::State& state, bool inPieces, bool readStyled = false)
{
    RealisticQuiz::Shape shape;
    shape.questions = static_cast<int>(state.range(0));
    shape.pictures = std::max(1, shape.questions / 500);
    QByteArray compressed;
    qint64 plainSize = 0;
    {
        const auto original = RealisticQuiz::Make(shape);
        const QByteArray plain = RealisticQuiz::Records(*original);
        plainSize = plain.size();
        compressed = GZip::Compress(plain, 1);
    }
    double peak = 0;
    double retained = 0;
    for (auto _ : state) {
        const int64_t baseline = CountingMalloc::ResetPeak();
        auto quiz = Decode(compressed, plainSize, inPieces);
        if (!quiz)
            state.SkipWithError("the realistic quiz was refused");
        peak = static_cast<double>(CountingMalloc::peakBytes.load() - baseline);
        if (quiz && readStyled)
            benchmark::DoNotOptimize(RealisticQuiz::ReadStyledTexts(*quiz));
        retained = static_cast<double>(CountingMalloc::liveBytes.load() - baseline);
        quiz.reset();
    }
    state.counters["quiz_MB"] = plainSize / 1e6;
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["retained_MB"] = retained / 1e6;
    state.counters["peak_per_inflated"] = peak / static_cast<double>(plainSize);
    state.counters["retained_per_inflated"] = retained / static_cast<double>(plainSize);
}

// The block there whole, inflated in one go.
void BM_DecodedQuizMemory(benchmark::State& state)
{
    QuizMemory(state, false);
}

// The block as a download gets it, in pieces decoded as they arrive.
void BM_StreamedQuizMemory(benchmark::State& state)
{
    QuizMemory(state, true);
}

// The download, then every styled text read as the test window reads them when it builds its
// page: what the quiz keeps while it is taken. Goals: retained_per_inflated at most 1.4,
// peak_per_inflated (while downloading) at most 1.6.
void BM_StreamedQuizMemoryStyledRead(benchmark::State& state)
{
    QuizMemory(state, true, true);
}

} // namespace

BENCHMARK(BM_DecodedQuizMemory)->Arg(2000)->Arg(22000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamedQuizMemory)->Arg(2000)->Arg(22000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamedQuizMemoryStyledRead)
    ->Arg(2000)
    ->Arg(22000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
