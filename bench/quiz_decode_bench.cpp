// Decoding a downloaded quiz against inflating the same block with zlib: the decoder must keep
// up with the decompression that comes before it, and grow linearly with the quiz.
#include "quiz/Quiz.h"
#include "streams/BSpacket.h"
#include "streams/GZip.h"
#include "streams/SmartReadBuffer.h"
#include "streams/SmartWriteBuffer.h"

#include <QRandomGenerator>
#include <benchmark/benchmark.h>

namespace {

BSpacket Record(int32_t code, int32_t type)
{
    return BSpacket(code, type);
}

void Write(SmartWriteBuffer& out, int32_t code, const QByteArray& text)
{
    BSpacket p = Record(code, BSpacket::kString);
    p.bString = text;
    out.writePacket(p);
}

void WriteByte(SmartWriteBuffer& out, int32_t code, int32_t value)
{
    BSpacket p = Record(code, BSpacket::kByte);
    p.bByte = value;
    out.writePacket(p);
}

void WriteThird(SmartWriteBuffer& out, int32_t code, const QByteArray& third, const QByteArray& fourth = {})
{
    BSpacket p = Record(code, BSpacket::kFourStrings);
    p.bString3 = third;
    p.bString4 = fourth;
    out.writePacket(p);
}

const QByteArray kStyled
    = R"(<StyledQuestion><SectionText Font="Times" Size="13" Color="000000" Bold="true" Italic="false" Underline="false" Superscript="false" Subscript="false"><![CDATA[Question number ]]></SectionText><SectionText Font="Times" Size="13" Color="CC0000" Bold="false" Italic="false" Underline="false" Superscript="false" Subscript="false"><![CDATA[in colour, with a line<13CHR><10CHR>break]]></SectionText></StyledQuestion>)";

// The same text as another writer lays it out, indented with CR LF between the elements: the
// canonical reader declines it, so every such text takes the full XML reader.
const QByteArray kStyledIndented
    = "<StyledQuestion>\r\n  <SectionText Font=\"Times\" Size=\"13\" Color=\"000000\" Bold=\"true\" "
      "Italic=\"false\" Underline=\"false\" Superscript=\"false\" Subscript=\"false\"><![CDATA[Question "
      "number ]]></SectionText>\r\n  <SectionText Font=\"Times\" Size=\"13\" Color=\"CC0000\" "
      "Bold=\"false\" Italic=\"false\" Underline=\"false\" Superscript=\"false\" "
      "Subscript=\"false\"><![CDATA[in colour, with a line<13CHR><10CHR>break]]></SectionText>\r\n"
      "</StyledQuestion>";

// A quiz of `questions` questions of all eight types in turn, as a teacher's server sends it,
// with a student's attempt; every question gets a picture of `pictureBytes` random bytes and the
// styled text `styled`.
QByteArray GeneratedQuiz(int questions, int pictureBytes, const QByteArray& styled = kStyled)
{
    SmartWriteBuffer out;
    Write(out, 0, "Generated quiz");
    Write(out, 1, "Benchmark");
    WriteByte(out, 2, 60);
    QRandomGenerator random(42);
    for (int i = 1; i <= questions; ++i) {
        const int type = (i - 1) % 8 + 1;
        const QByteArray text
            = "Question " + QByteArray::number(i) + ": which of these holds for the case below?";
        Write(out, 100, text);
        WriteThird(out, 171, text);
        WriteThird(out, 176, styled);
        WriteByte(out, 107, type);
        switch (type) {
        case 1:
        case 6:
            for (int n = 1; n <= 5; ++n)
                Write(out, 107 + n,
                    "Choice " + QByteArray::number(n) + " of question " + QByteArray::number(i));
            if (type == 1)
                WriteByte(out, 159, 2);
            else
                WriteThird(out, 178, "1,3");
            break;
        case 2:
            Write(out, 160, "answer");
            Write(out, 160, "another answer");
            WriteByte(out, 179, 0);
            break;
        case 5:
            for (int n = 0; n < 4; ++n) {
                BSpacket p = Record(174, BSpacket::kFourStrings);
                p.bString3 = "Left " + QByteArray::number(n);
                p.bString4 = "Right " + QByteArray::number(n);
                out.writePacket(p);
            }
            break;
        case 7:
            WriteThird(out, 181, "3.14159");
            WriteThird(out, 183, "0.01");
            break;
        case 8:
            WriteThird(out, 192, "Agree~`~Neutral~`~Disagree");
            break;
        default:
            WriteByte(out, 161, 1);
            break;
        }
        Write(out, 162, "Because of the reason given in the book.");
        WriteByte(out, 170, 2);
        Write(out, 173, "2000");
        if (pictureBytes > 0) {
            QByteArray picture(pictureBytes, Qt::Uninitialized);
            random.fillRange(reinterpret_cast<quint32*>(picture.data()), pictureBytes / 4);
            BSpacket p = Record(163, BSpacket::kFourStrings);
            p.bString = "Picture";
            p.bString2 = "picture.jpg";
            p.bString3 = picture;
            out.writePacket(p);
        }
    }
    Write(out, 200, "Student");
    for (int i = 1; i <= questions; ++i)
        WriteByte(out, 201, 1);
    return out.GetBinaryData(true);
}

void Decode(benchmark::State& state, int pictureBytes, const QByteArray& styled = kStyled)
{
    const QByteArray plain = GeneratedQuiz(static_cast<int>(state.range(0)), pictureBytes, styled);
    for (auto _ : state) {
        SmartReadBuffer buffer;
        buffer.SetBinaryData(plain);
        Quiz quiz;
        if (!quiz.ReadFromBuffer(buffer, 1, 1, nullptr))
            state.SkipWithError("the generated quiz was refused");
        benchmark::DoNotOptimize(quiz.Questions.size());
    }
    state.SetBytesProcessed(state.iterations() * plain.size());
    state.SetComplexityN(state.range(0));
}

void Inflate(benchmark::State& state, int pictureBytes)
{
    const QByteArray plain = GeneratedQuiz(static_cast<int>(state.range(0)), pictureBytes);
    const QByteArray compressed = GZip::Compress(plain, 1);
    for (auto _ : state) {
        const QByteArray out = GZip::Uncompress(compressed, plain.size());
        benchmark::DoNotOptimize(out.constData());
    }
    state.SetBytesProcessed(state.iterations() * plain.size());
    state.SetComplexityN(state.range(0));
}

// The line form alone, without the decoder: what any reader of this block pays first.
void BM_ReadRecordsOnly(benchmark::State& state)
{
    const QByteArray plain = GeneratedQuiz(static_cast<int>(state.range(0)), 0);
    for (auto _ : state) {
        SmartReadBuffer buffer;
        buffer.SetBinaryData(plain);
        int64_t codes = 0;
        do {
            codes += buffer.readPacket().code;
        } while (!buffer.eof());
        benchmark::DoNotOptimize(codes);
    }
    state.SetBytesProcessed(state.iterations() * plain.size());
    state.SetComplexityN(state.range(0));
}

void BM_DecodeQuiz(benchmark::State& state)
{
    Decode(state, 0);
}
// Every styled text through the full XML reader: the slowest styled texts a download can carry.
void BM_DecodeQuizIndentedStyledText(benchmark::State& state)
{
    Decode(state, 0, kStyledIndented);
}
void BM_InflateQuiz(benchmark::State& state)
{
    Inflate(state, 0);
}
void BM_DecodeQuizWithPictures(benchmark::State& state)
{
    Decode(state, 256 * 1024);
}
void BM_InflateQuizWithPictures(benchmark::State& state)
{
    Inflate(state, 256 * 1024);
}

} // namespace

BENCHMARK(BM_DecodeQuiz)
    ->RangeMultiplier(2)
    ->Range(250, 4000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeQuizIndentedStyledText)
    ->RangeMultiplier(2)
    ->Range(250, 4000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRecordsOnly)
    ->RangeMultiplier(2)
    ->Range(250, 4000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InflateQuiz)
    ->RangeMultiplier(2)
    ->Range(250, 4000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeQuizWithPictures)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InflateQuizWithPictures)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
