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
#include "RealisticQuiz.h"
#include "quiz/Quiz.h"
#include "quiz/QuizBlockDecoder.h"
#include "streams/GZip.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <cstring>
#include <malloc.h>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* pointer);
}

namespace {

std::atomic<int64_t> liveBytes { 0 };
std::atomic<int64_t> peakBytes { 0 };

void Counted(void* pointer)
{
    if (pointer == nullptr)
        return;
    const int64_t now = liveBytes.fetch_add(static_cast<int64_t>(malloc_usable_size(pointer)))
        + static_cast<int64_t>(malloc_usable_size(pointer));
    int64_t peak = peakBytes.load();
    while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) { }
}

void Uncounted(void* pointer)
{
    if (pointer != nullptr)
        liveBytes.fetch_sub(static_cast<int64_t>(malloc_usable_size(pointer)));
}

} // namespace

extern "C" {
void* malloc(size_t size)
{
    void* pointer = __libc_malloc(size);
    Counted(pointer);
    return pointer;
}
void* calloc(size_t count, size_t size)
{
    void* pointer = __libc_calloc(count, size);
    Counted(pointer);
    return pointer;
}
void* realloc(void* pointer, size_t size)
{
    Uncounted(pointer);
    void* moved = __libc_realloc(pointer, size);
    Counted(moved != nullptr ? moved : (size == 0 ? nullptr : pointer));
    return moved;
}
void free(void* pointer)
{
    Uncounted(pointer);
    __libc_free(pointer);
}
void* memalign(size_t alignment, size_t size)
{
    void* pointer = __libc_memalign(alignment, size);
    Counted(pointer);
    return pointer;
}
void* aligned_alloc(size_t alignment, size_t size)
{
    return memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size)
{
    void* pointer = __libc_memalign(alignment, size);
    if (pointer == nullptr)
        return ENOMEM;
    Counted(pointer);
    *out = pointer;
    return 0;
}
void* valloc(size_t size)
{
    return memalign(4096, size);
}
void* pvalloc(size_t size)
{
    return memalign(4096, (size + 4095) & ~size_t(4095));
}
}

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
        const int64_t baseline = liveBytes.load();
        peakBytes.store(baseline);
        auto quiz = Decode(compressed, plainSize, inPieces);
        if (!quiz)
            state.SkipWithError("the realistic quiz was refused");
        peak = static_cast<double>(peakBytes.load() - baseline);
        if (quiz && readStyled)
            benchmark::DoNotOptimize(RealisticQuiz::ReadStyledTexts(*quiz));
        retained = static_cast<double>(liveBytes.load() - baseline);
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
