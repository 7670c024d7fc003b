// Decoding a downloaded quiz against zlib inflating the same block, side by side in one run, on
// realistic quizzes (varied text, every question type, 30% styled, a few pictures) from 0.3 to
// 100 MB. The goal: the full decode, from the received compressed block to the quiz, takes no
// longer than zlib's own inflate of the block (decode_per_zlib_inflate at most 1), and the time
// per byte stays flat as the quiz grows. And one record of 50 MB (a picture) decodes within 1.5
// times the inflate of its block, however it arrives.
#include "RealisticQuiz.h"
#include "quiz/Quiz.h"
#include "quiz/QuizBlockDecoder.h"
#include "streams/GZip.h"
#include "streams/SmartReadBuffer.h"

#include <QDeadlineTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <malloc.h>
#include <map>
#include <zlib.h>

namespace {

using Clock = std::chrono::steady_clock;

struct Sample
{
    QByteArray plain;
    QByteArray compressed;
};

// A quiz whose one picture is `megabytes` MB of random bytes (as a compressed picture is), among
// a few questions: one record far longer than any piece it arrives in.
const Sample& LargePictureSample(int megabytes)
{
    static std::map<int, Sample> made;
    auto found = made.find(megabytes);
    if (found == made.end()) {
        RealisticQuiz::Shape shape;
        shape.questions = 20;
        shape.pictures = 1;
        shape.pictureBytes = megabytes * 1024 * 1024;
        const auto quiz = RealisticQuiz::Make(shape);
        Sample sample;
        sample.plain = RealisticQuiz::Records(*quiz);
        sample.compressed = GZip::Compress(sample.plain, 1);
        found = made.emplace(megabytes, std::move(sample)).first;
    }
    return found->second;
}

// The realistic quiz of `questions` questions, its line form and that compressed as the
// teacher's server sends it (zlib level 1), made once per size.
const Sample& RealisticSample(int questions, bool indentedStyledText = false)
{
    static std::map<std::pair<int, bool>, Sample> made;
    auto found = made.find({ questions, indentedStyledText });
    if (found == made.end()) {
        RealisticQuiz::Shape shape;
        shape.questions = questions;
        shape.pictures = std::max(1, questions / 500);
        const auto quiz = RealisticQuiz::Make(shape);
        Sample sample;
        sample.plain = RealisticQuiz::Records(*quiz);
        if (indentedStyledText) {
            // The same styled texts as another writer lays them out, with line ends between the
            // elements: the canonical reader declines them and the full XML reader takes over.
            sample.plain.replace("><SectionText ", "><13CHR><10CHR>  <SectionText ");
        }
        sample.compressed = GZip::Compress(sample.plain, 1);
        found = made.emplace(std::make_pair(questions, indentedStyledText), std::move(sample)).first;
    }
    return found->second;
}

// zlib's own inflate of the whole block into a buffer of the announced size: the yardstick.
void ZlibInflate(const Sample& sample)
{
    QByteArray out(sample.plain.size(), Qt::Uninitialized);
    uLongf length = static_cast<uLongf>(out.size());
    const int result = uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
        reinterpret_cast<const Bytef*>(sample.compressed.constData()),
        static_cast<uLong>(sample.compressed.size()));
    if (result != Z_OK)
        std::abort();
    benchmark::DoNotOptimize(out.constData());
}

// What the session does with a block that is there whole: from the compressed bytes to the quiz.
bool FullDecode(const Sample& sample, std::shared_ptr<Quiz>& quiz)
{
    QuizBlockDecoder decoder(sample.compressed.size(), sample.plain.size(), true);
    decoder.Complete(sample.compressed);
    const bool read = decoder.Decode(nullptr);
    quiz = decoder.TheQuiz();
    return read;
}

// What the session does with a block that arrives in pieces of 64 KB.
bool StreamedDecode(const Sample& sample, std::shared_ptr<Quiz>& quiz)
{
    QuizBlockDecoder decoder(sample.compressed.size(), sample.plain.size(), true);
    const QByteArrayView block(sample.compressed);
    constexpr qsizetype kPiece = 64 * 1024;
    for (qsizetype at = 0; at < block.size(); at += kPiece)
        decoder.Receive(block.sliced(at, std::min(kPiece, block.size() - at)));
    decoder.Complete(QByteArrayView());
    const bool read = decoder.Decode(nullptr);
    quiz = decoder.TheQuiz();
    return read;
}

// As the session decodes a block that arrives in pieces of 64 KB beside its windows: in steps
// that end by a deadline of 20 ms.
bool SteppedDecode(const Sample& sample, std::shared_ptr<Quiz>& quiz)
{
    QuizBlockDecoder decoder(sample.compressed.size(), sample.plain.size(), true);
    auto work = [&] {
        for (;;) {
            const QuizBlockDecoder::Step step
                = decoder.Work(QDeadlineTimer(std::chrono::milliseconds(20)), nullptr);
            if (step != QuizBlockDecoder::Step::kMore)
                return;
        }
    };
    const QByteArrayView block(sample.compressed);
    constexpr qsizetype kPiece = 64 * 1024;
    qsizetype at = 0;
    for (; at + kPiece < block.size(); at += kPiece) {
        decoder.Give(block.sliced(at, kPiece));
        work();
    }
    decoder.GiveLast(sample.compressed.sliced(at));
    work();
    quiz = decoder.TheQuiz();
    return decoder.Accepted();
}

// The streamed decode, then every styled text read as the test window reads them while it builds
// its page (which it does at once): what the student waits for between the last byte and a page
// whose panels all have their texts.
bool StreamedDecodeReadingStyled(const Sample& sample, std::shared_ptr<Quiz>& quiz)
{
    const bool read = StreamedDecode(sample, quiz);
    benchmark::DoNotOptimize(RealisticQuiz::ReadStyledTexts(*quiz));
    return read;
}

// Large blocks would otherwise be mapped fresh from the system for every run and handed back
// after it, so that the largest sizes would mostly measure the first touch of every page (very
// costly on virtual machines), for zlib and the decoder alike.
void KeepFreedMemory()
{
    static const bool kept = [] {
        mallopt(M_MMAP_THRESHOLD, 1 << 30);
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
        return true;
    }();
    (void)kept;
}

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

void Report(benchmark::State& state, const Sample& sample, double inflate, double decode)
{
    const double iterations = static_cast<double>(state.iterations());
    state.counters["quiz_MB"] = sample.plain.size() / 1e6;
    state.counters["compressed_MB"] = sample.compressed.size() / 1e6;
    state.counters["zlib_inflate_ms"] = inflate / iterations * 1e3;
    state.counters["decode_ms"] = decode / iterations * 1e3;
    state.counters["decode_per_zlib_inflate"] = decode / inflate;
    state.counters["decode_ns_per_byte"]
        = decode / iterations / static_cast<double>(sample.plain.size()) * 1e9;
    state.counters["zlib_MB_per_s"] = sample.plain.size() / (inflate / iterations) / 1e6;
    state.counters["decode_MB_per_s"] = sample.plain.size() / (decode / iterations) / 1e6;
}

// Each iteration inflates with zlib and decodes the same block, timed apart; the iteration's
// time is the decode's.
using Decoding = bool (*)(const Sample&, std::shared_ptr<Quiz>&);

void DecodeAgainstInflate(benchmark::State& state, const Sample& sample, Decoding decoding)
{
    KeepFreedMemory();
    // One untimed round first: the largest size runs only once, and its first run would also pay
    // for the process growing to hold it.
    ZlibInflate(sample);
    {
        std::shared_ptr<Quiz> warm;
        decoding(sample, warm);
    }
    double inflate = 0;
    double decode = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        ZlibInflate(sample);
        const auto inflated = Clock::now();
        {
            std::shared_ptr<Quiz> quiz;
            const bool read = decoding(sample, quiz);
            const auto decoded = Clock::now();
            if (!read)
                state.SkipWithError("the realistic quiz was refused");
            benchmark::DoNotOptimize(quiz->Questions.size());
            state.SetIterationTime(Seconds(decoded - inflated));
            decode += Seconds(decoded - inflated);
        }
        inflate += Seconds(inflated - start);
    }
    Report(state, sample, inflate, decode);
    state.SetBytesProcessed(state.iterations() * sample.plain.size());
}

void DecodeAgainstInflate(benchmark::State& state, bool indentedStyledText, Decoding decoding = FullDecode)
{
    DecodeAgainstInflate(
        state, RealisticSample(static_cast<int>(state.range(0)), indentedStyledText), decoding);
}

void BM_DecodeAgainstZlibInflate(benchmark::State& state)
{
    DecodeAgainstInflate(state, false);
}

// The block decoded as it arrives in pieces, each inflated with zlib's streaming inflate: the
// download's way while the bytes are on their way.
void BM_StreamedDecodeAgainstZlibInflate(benchmark::State& state)
{
    DecodeAgainstInflate(state, false, StreamedDecode);
}

// The streamed decode with every styled text read. Goal: at most 1.2 times zlib's inflate of the
// whole block (decode_per_zlib_inflate), on 2,000 questions (2.5 MB) and on 80,000 (100 MB).
void BM_StreamedDecodeReadStyledAgainstZlibInflate(benchmark::State& state)
{
    DecodeAgainstInflate(state, false, StreamedDecodeReadingStyled);
}

// Every styled text through the full XML reader: the slowest styled texts a download can carry.
void BM_DecodeIndentedStyledTextAgainstZlibInflate(benchmark::State& state)
{
    DecodeAgainstInflate(state, true);
}

// A picture of 50 MB, one record far longer than the pieces it arrives in, decoded as the session
// decodes it (in steps beside the windows), as it arrives in pieces in one go, and whole. Goal:
// each at most 1.5 times zlib's inflate of the block (decode_per_zlib_inflate).
void BM_LargePictureSteppedAgainstZlibInflate(benchmark::State& state)
{
    DecodeAgainstInflate(state, LargePictureSample(static_cast<int>(state.range(0))), SteppedDecode);
}

void BM_LargePictureStreamedAgainstZlibInflate(benchmark::State& state)
{
    DecodeAgainstInflate(state, LargePictureSample(static_cast<int>(state.range(0))), StreamedDecode);
}

void BM_LargePictureWholeAgainstZlibInflate(benchmark::State& state)
{
    DecodeAgainstInflate(state, LargePictureSample(static_cast<int>(state.range(0))), FullDecode);
}

// The line form alone, without the decoder: what any reader of this block pays first, against
// zlib's inflate of the same block.
void BM_ReadRecordsOnlyAgainstZlibInflate(benchmark::State& state)
{
    const Sample& sample = RealisticSample(static_cast<int>(state.range(0)));
    double inflate = 0;
    double read = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        ZlibInflate(sample);
        const auto inflated = Clock::now();
        SmartReadBuffer buffer;
        buffer.SetBinaryData(sample.plain);
        int64_t codes = 0;
        do {
            codes += buffer.readPacket().code;
        } while (!buffer.eof());
        benchmark::DoNotOptimize(codes);
        const auto done = Clock::now();
        state.SetIterationTime(Seconds(done - inflated));
        inflate += Seconds(inflated - start);
        read += Seconds(done - inflated);
    }
    state.counters["zlib_inflate_ms"] = inflate / static_cast<double>(state.iterations()) * 1e3;
    state.counters["read_per_zlib_inflate"] = read / inflate;
    state.SetBytesProcessed(state.iterations() * sample.plain.size());
}

} // namespace

// 250 questions make about 0.3 MB of records, 2,000 about 2.5 MB, 80,000 about 100 MB.
BENCHMARK(BM_DecodeAgainstZlibInflate)
    ->Arg(250)
    ->Arg(2000)
    ->Arg(20000)
    ->Arg(80000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamedDecodeAgainstZlibInflate)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamedDecodeReadStyledAgainstZlibInflate)
    ->Arg(2000)
    ->Arg(80000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeIndentedStyledTextAgainstZlibInflate)
    ->Arg(2000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargePictureSteppedAgainstZlibInflate)->Arg(50)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargePictureStreamedAgainstZlibInflate)->Arg(50)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LargePictureWholeAgainstZlibInflate)->Arg(50)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRecordsOnlyAgainstZlibInflate)->Arg(2000)->UseManualTime()->Unit(benchmark::kMillisecond);
