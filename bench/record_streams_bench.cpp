// Throughput of the record streams on generated quizzes of a few megabytes: a text-heavy one
// (question texts with styled-text XML, choices, numbers and flags) and a media-heavy one (picture
// and movie bytes). Each stage reports bytes per second of the uncompressed line form, next to
// zlib's own inflate of the same block; reading records back should be at least as fast as that.
#include "streams/GZip.h"
#include "streams/SmartBS.h"
#include "streams/SmartReadBuffer.h"
#include "streams/SmartWriteBuffer.h"

#include <QBuffer>
#include <QList>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>
#include <zlib.h>

namespace {

// Both generators stop at this size, counted on the records' contents before any stream has
// written them, so the encoded data may differ in length.
constexpr qsizetype kTargetBytes = 8 * 1024 * 1024;

BSpacket fourStrings(
    int32_t code, const QByteArray& s1, const QByteArray& s2, const QByteArray& s3, const QByteArray& s4)
{
    BSpacket p(code, BSpacket::kFourStrings);
    p.bString = s1;
    p.bString2 = s2;
    p.bString3 = s3;
    p.bString4 = s4;
    return p;
}

// The fixed seed gives the same records on every run, because the standard defines what mt19937
// produces; figures from two runs therefore measure the same input. Each question adds seven
// records: its texts, four choices, a number and a flag.
QList<BSpacket> textHeavyQuiz()
{
    std::mt19937 random(1);
    const QByteArray words[] = { "photosynthesis", "the", "¿Qué", "Käse", "molecule", "of", "river",
        "equation", "and", "<13CHR>", "answer", "is", "which", "Prüfung" };
    auto sentence = [&](int count) {
        QByteArray text;
        for (int i = 0; i < count; ++i) {
            text += words[random() % std::size(words)];
            // About one word in 23 is followed by a line break instead of a space, so a text of 60
            // words has two or three CR LF pairs inside it for the streams to carry.
            text += (random() % 23 == 0) ? "\r\n" : " ";
        }
        return text;
    };
    QList<BSpacket> records;
    qsizetype bytes = 0;
    for (int question = 1; bytes < kTargetBytes; ++question) {
        const QByteArray xml
            = "<StyledText><Section Font=\"Helvetica\" Size=\"12\" Color=\"&h000000\" Bold=\"0\">"
              "<SectionText><![CDATA["
            + sentence(60) + "]]></SectionText></Section></StyledText>";
        records.append(fourStrings(200, QByteArray::number(question), "1", xml, sentence(20)));
        for (int choice = 0; choice < 4; ++choice) {
            BSpacket p(210, BSpacket::kString);
            p.bString = sentence(8);
            records.append(p);
        }
        BSpacket points(211, BSpacket::kByte);
        // The number grows with the question (1000, 2000 and so on), so it is above 255 from the
        // first record on.
        points.bByte = 1000 * question;
        records.append(points);
        BSpacket flag(212, BSpacket::kBoolean);
        flag.bBoolean = question % 2 == 0;
        records.append(flag);
        // Only the XML is measured; 400 is a flat allowance for the rest. The other texts have 20
        // + 4 * 8 = 52 words of about 7 bytes with their separator, some 360 bytes. Change it
        // along with the word counts, or the quiz drifts from the target size.
        bytes += xml.size() + 400;
    }
    return records;
}

// Each attachment counts 512 KB towards the 8 MB, so the loop ends after exactly 16 of them, with
// 32 records.
QList<BSpacket> mediaHeavyQuiz()
{
    std::mt19937 random(2);
    QList<BSpacket> records;
    qsizetype bytes = 0;
    for (int attachment = 1; bytes < kTargetBytes; ++attachment) {
        // Compressed picture data looks random; every byte value occurs, CR and LF included.
        QByteArray data(512 * 1024, Qt::Uninitialized);
        // Every byte is overwritten here, which is why the array may start uninitialised; the cast
        // keeps the low eight bits of each random number.
        for (char& c : data)
            c = static_cast<char>(random());
        records.append(
            fourStrings(163, "picture" + QByteArray::number(attachment) + ".jpg", "JPEG", data, ""));
        BSpacket name(164, BSpacket::kString);
        name.bString = "Figure " + QByteArray::number(attachment);
        records.append(name);
        bytes += data.size();
    }
    return records;
}

// Both quizzes are built on the first call, whichever kind is asked for, and live until the
// program ends, so the returned reference stays valid. Callers fetch the quiz before their timed
// loop to keep that cost out of the figures.
const QList<BSpacket>& quiz(int64_t kind)
{
    static const QList<BSpacket> text = textHeavyQuiz();
    static const QList<BSpacket> media = mediaHeavyQuiz();
    return kind == 0 ? text : media;
}

// Untimed setup for the compressing, inflating and reading stages; the text is written anew on
// each call.
QByteArray lineForm(int64_t kind)
{
    SmartWriteBuffer writer;
    for (const BSpacket& p : quiz(kind))
        writer.writePacket(p);
    return writer.GetBinaryData(true);
}

// Must name the kinds in the same order as quiz() chooses them.
void label(benchmark::State& state)
{
    state.SetLabel(state.range(0) == 0 ? "text-heavy" : "media-heavy");
}

// A fresh writer for each iteration makes the growth of its buffer part of the measured time.
void WriteLineForm(benchmark::State& state)
{
    const QList<BSpacket>& records = quiz(state.range(0));
    qint64 length = 0;
    for (auto _ : state) {
        SmartWriteBuffer writer;
        for (const BSpacket& p : records)
            writer.writePacket(p);
        length = writer.GetBinaryDataLength();
        benchmark::DoNotOptimize(writer.GetBinaryData(true));
    }
    state.SetBytesProcessed(state.iterations() * length);
    label(state);
}

void CompressLevel1(benchmark::State& state)
{
    const QByteArray data = lineForm(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(GZip::Compress(data, 1));
    // Counts the bytes going in, not the smaller block coming out, which keeps the rate comparable
    // with the reading stages.
    state.SetBytesProcessed(state.iterations() * data.size());
    // Compresses once more after the timed loop; a ratio of 4 means the block is a quarter of the
    // line form.
    state.counters["ratio"] = double(data.size()) / double(GZip::Compress(data, 1).size());
    label(state);
}

// zlib's own inflate of the block, as the yardstick for reading.
void ZlibInflate(benchmark::State& state)
{
    const QByteArray data = lineForm(state.range(0));
    const QByteArray block = GZip::Compress(data, 1);
    QByteArray out(data.size(), Qt::Uninitialized);
    for (auto _ : state) {
        // uncompress takes the room available through this variable and overwrites it with the
        // length produced, so it is set again for every pass.
        uLongf length = static_cast<uLongf>(out.size());
        uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
            reinterpret_cast<const Bytef*>(block.constData()), static_cast<uLong>(block.size()));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * data.size());
    label(state);
}

// Line scan, unescaping and record building, on data as received uncompressed.
void ReadLineForm(benchmark::State& state)
{
    const QByteArray data = lineForm(state.range(0));
    for (auto _ : state) {
        SmartReadBuffer reader;
        reader.SetBinaryData(data);
        do {
            benchmark::DoNotOptimize(reader.readPacket());
        } while (!reader.eof());
    }
    state.SetBytesProcessed(state.iterations() * data.size());
    label(state);
}

// The download's whole path: checked inflate, then reading every record.
void ReadCompressedLineForm(benchmark::State& state)
{
    const QByteArray data = lineForm(state.range(0));
    const QByteArray block = GZip::Compress(data, 1);
    for (auto _ : state) {
        SmartReadBuffer reader;
        // The second argument is the inflated size. The rate below counts those bytes too, so it
        // can be set directly against ZlibInflate.
        reader.SetBinaryData(block, data.size());
        do {
            benchmark::DoNotOptimize(reader.readPacket());
        } while (!reader.eof());
    }
    state.SetBytesProcessed(state.iterations() * data.size());
    label(state);
}

void WriteBinaryForm(benchmark::State& state)
{
    const QList<BSpacket>& records = quiz(state.range(0));
    qint64 length = 0;
    for (auto _ : state) {
        auto buffer = std::make_shared<QBuffer>();
        buffer->open(QIODevice::ReadWrite);
        SmartBS bs;
        bs.setBS(buffer);
        for (const BSpacket& p : records)
            bs.writePacket(p);
        // The rate uses the binary form's own length, which need not equal that of the line form
        // for the same quiz; compare it with ReadBinaryForm first.
        length = bs.getLength();
    }
    state.SetBytesProcessed(state.iterations() * length);
    label(state);
}

// The records are encoded once before timing; each iteration then reads the same bytes through a
// new buffer and stream.
void ReadBinaryForm(benchmark::State& state)
{
    auto source = std::make_shared<QBuffer>();
    source->open(QIODevice::ReadWrite);
    SmartBS writer;
    writer.setBS(source);
    for (const BSpacket& p : quiz(state.range(0)))
        writer.writePacket(p);
    const QByteArray data = source->data();
    for (auto _ : state) {
        auto buffer = std::make_shared<QBuffer>();
        // The data has to be set before the buffer is opened, since QBuffer ignores setData while
        // open.
        buffer->setData(data);
        buffer->open(QIODevice::ReadOnly);
        SmartBS bs;
        bs.setBS(buffer);
        do {
            benchmark::DoNotOptimize(bs.readPacket());
        } while (!bs.eof());
    }
    state.SetBytesProcessed(state.iterations() * data.size());
    label(state);
}

} // namespace

// Argument 0 runs the text-heavy quiz and 1 the media-heavy one, as quiz() and label() read it.
BENCHMARK(WriteLineForm)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(CompressLevel1)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ZlibInflate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadLineForm)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadCompressedLineForm)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteBinaryForm)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadBinaryForm)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
