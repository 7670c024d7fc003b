/*
 * Builds test data at three levels: raw attachment bytes, the records of small quizzes, and
 * announced blocks ready to send. To get large contents cheaply, two builders write a quiz holding
 * a marker, find the marker in the written records and put the bulk in its place: further records
 * for the word bank, a run inside the deflate stream for the silence. LoopWatch stands apart and
 * times the gaps between turns of an event loop.
 */
#include "peers/HostileBlocks.h"

#include "peers/TeacherServer.h"
#include "questions/questionRecord.h"
#include "questions/resource.h"
#include "quiz/Quiz.h"
#include "streams/SmartWriteBuffer.h"

#include <algorithm>
#include <cstdint>
#include <zlib.h>

namespace TestPeers {

QByteArray DeflateRepeated(char byte, qint64 count)
{
    return DeflateAround(QByteArray(), byte, count, QByteArray());
}

QByteArray DeflateAround(const QByteArray& before, char byte, qint64 count, const QByteArray& after)
{
    z_stream z {};
    if (deflateInit(&z, 1) != Z_OK)
        return QByteArray();
    const QByteArray input(1024 * 1024, byte);
    QByteArray out;
    char buffer[64 * 1024];
    // Each piece is given once zlib has taken the one before: the bytes before, the copies, the
    // bytes after.
    int piece = 0;
    qint64 left = count;
    int flush = Z_NO_FLUSH;
    do {
        // Refills the input until there is some or nothing is left. An empty piece leaves avail_in
        // at 0, so the loop moves straight on to the next; with nothing to deflate at all it
        // reaches Z_FINISH in one go.
        while (z.avail_in == 0 && flush == Z_NO_FLUSH) {
            if (piece == 0) {
                z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(before.constData()));
                z.avail_in = static_cast<uInt>(before.size());
                piece = 1;
            } else if (piece == 1 && left > 0) {
                // At most 1 MiB goes in at a time, from the same buffer: a count of 2.5 MiB takes
                // three turns, of 1, 1 and 0.5 MiB.
                const qint64 now = std::min<qint64>(left, input.size());
                left -= now;
                z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.constData()));
                z.avail_in = static_cast<uInt>(now);
            } else if (piece <= 2) {
                z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(after.constData()));
                z.avail_in = static_cast<uInt>(after.size());
                piece = 3;
            } else {
                flush = Z_FINISH;
            }
        }
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        deflate(&z, flush);
        // avail_out is the part of the buffer zlib left unused. A full buffer may mean more output
        // is waiting, so the loop ends only when finishing leaves room to spare.
        out.append(buffer, static_cast<qsizetype>(sizeof buffer - z.avail_out));
    } while (!(flush == Z_FINISH && z.avail_out != 0));
    deflateEnd(&z);
    return out;
}

QByteArray CompressedAnnouncement(const QByteArray& block, qint64 inflatedSize)
{
    return "QSTR:" + QByteArray::number(block.size()) + "," + QByteArray::number(inflatedSize) + "\r\n"
        + block;
}

QByteArray UncompressedAnnouncement(const QByteArray& records)
{
    return "QSTR:" + QByteArray::number(records.size()) + "," + QByteArray::number(records.size())
        + ",nogzip\r\n" + records;
}

QByteArray PictureBytes(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    char* out = bytes.data();
    // A xorshift generator with a fixed start value, so the same size gives the same bytes in each
    // run. The start must not be 0, from which the shifts yield nothing but 0.
    uint64_t state = 0x9E3779B97F4A7C15ull;
    for (qint64 i = 0; i < size; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        out[i] = static_cast<char>(state >> 24);
    }
    return bytes;
}

QByteArray QuizWithPictureRecords(const QByteArray& picture)
{
    Quiz quiz;
    quiz.name = QStringLiteral("A Large Picture");
    quiz.author = QStringLiteral("Teacher");
    auto attachment = std::make_shared<resource>();
    attachment->type = resource::kPicture;
    attachment->name = QStringLiteral("Map");
    attachment->originalName = QStringLiteral("map.jpg");
    attachment->mySoundMovieDAT = picture;
    quiz.Resources.append(attachment);
    quiz.AddQuestion()->question = QStringLiteral("Where is the river?");
    SmartWriteBuffer buffer;
    quiz.writeQuizToStream(buffer, true, nullptr);
    return buffer.GetBinaryData(true);
}

QByteArray QuizWithWordBankRecords(int count)
{
    Quiz quiz;
    quiz.name = QStringLiteral("Many Words");
    quiz.author = QStringLiteral("Teacher");
    quiz.useWordBank = true;
    quiz.wbClicking = true;
    const QString marker = QStringLiteral("@@WORDS@@");
    quiz.wbAdditional = { marker };
    const auto question = quiz.AddQuestion();
    question->questionType = questionRecord::kFillInTheBlank;
    question->question = QStringLiteral("Fruit?");
    question->TACorrectAnswer = QStringLiteral("apple");
    SmartWriteBuffer buffer;
    quiz.writeQuizToStream(buffer, true, nullptr);
    const QByteArray raw = buffer.GetBinaryData(true);
    // The marker's record: its code and type lines, then the word.
    const qsizetype word = raw.indexOf(marker.toUtf8() + "\r\n");
    // Starting at word - 3 passes over the line end that closes the type line, so the search finds
    // the one before that line; the next statement steps back one more line the same way.
    const qsizetype typeLine = raw.lastIndexOf("\r\n", word - 3) + 2;
    const qsizetype codeLine = raw.lastIndexOf("\r\n", typeLine - 3) + 2;
    const QByteArray head = raw.mid(codeLine, word - codeLine);
    QByteArray records = raw.left(codeLine);
    // Eight bytes a word suffice beside the head: an int has at most six digits in base 36, and
    // the line end takes two.
    records.reserve(raw.size() + qsizetype(count) * (head.size() + 8));
    // 7919 is a prime: i * 7919 % count meets every number below count once, unless count is a
    // multiple of it.
    for (int i = 0; i < count; ++i) {
        records += head;
        // With a count of 10 the words run 0, 9, 8, 7 and so on. The product needs 64 bits: an int
        // would overflow from i = 271182.
        records += QByteArray::number(qint64(i) * 7919 % count, 36);
        records += "\r\n";
    }
    records += raw.mid(word + marker.size() + 2);
    return records;
}

QByteArray MovieBytes(int width, int height, int frames)
{
    QByteArray movie = "YUV4MPEG2 W" + QByteArray::number(width) + " H" + QByteArray::number(height)
        + " F25:1 Ip A1:1 C420jpeg\n";
    for (int frame = 0; frame < frames; ++frame) {
        movie += "FRAME\n";
        // The brightness plane: 16 for frame 0, 24 for frame 1, up to 208 for frame 24; frame 25
        // starts again at 16.
        movie += QByteArray(width * height, static_cast<char>(16 + frame * 8 % 200));
        // Two colour planes of a quarter of the size each, at the neutral 128, so the picture is
        // grey.
        movie += QByteArray(width * height / 2, static_cast<char>(128));
    }
    return movie;
}

std::shared_ptr<resource> MovieClip(int width, int height, int frames)
{
    auto movie = std::make_shared<resource>();
    movie->type = resource::kSoundMovie;
    movie->name = QStringLiteral("Clip");
    movie->originalName = QStringLiteral("clip.y4m");
    movie->mySoundMovieDAT = MovieBytes(width, height, frames);
    return movie;
}

void MakeMovieQuiz(Quiz& quiz)
{
    quiz.name = QStringLiteral("Moving Pictures");
    quiz.author = QStringLiteral("Teacher");
    const auto question = quiz.AddQuestion();
    question->questionType = questionRecord::kFillInTheBlank;
    question->question = QStringLiteral("What moves?");
    question->resources.append(MovieClip(32, 24, 25));
}

QByteArray WaveHeader(qint64 dataBytes)
{
    QByteArray wave;
    const auto put32 = [&wave](quint32 v) {
        // Lowest byte first, as WAV wants it: 8000 (0x1F40) becomes 40 1F 00 00.
        for (int i = 0; i < 4; ++i)
            wave.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    const auto put16 = [&wave](quint16 v) {
        wave.append(static_cast<char>(v & 0xFF));
        wave.append(static_cast<char>(v >> 8));
    };
    wave.append("RIFF");
    // The RIFF size leaves out the first eight bytes: 44 bytes of header less 8 is 36. The sum
    // must fit 32 bits.
    put32(static_cast<quint32>(36 + dataBytes));
    wave.append("WAVEfmt ");
    put32(16);
    put16(1); // PCM
    put16(1); // mono
    put32(8000);
    put32(8000);
    put16(1);
    put16(8);
    wave.append("data");
    put32(static_cast<quint32>(dataBytes));
    return wave;
}

QByteArray QuizWithSilenceAnnouncement(qint64 soundBytes, bool ofTheQuiz)
{
    Quiz quiz;
    quiz.name = QStringLiteral("A Long Silence");
    quiz.author = QStringLiteral("Teacher");
    const auto question = quiz.AddQuestion();
    question->questionType = questionRecord::kFillInTheBlank;
    question->question = QStringLiteral("What did you hear?");
    auto sound = std::make_shared<resource>();
    sound->type = resource::kSoundMovie;
    sound->name = QStringLiteral("Silence");
    sound->originalName = QStringLiteral("silence.wav");
    // The sound's bytes after its header stand in for the silence, which the block inflates to.
    const QByteArray marker("@@SILENCE@@");
    // The header already states the full soundBytes though only the marker follows, since the run
    // that takes its place has that length.
    sound->mySoundMovieDAT = WaveHeader(soundBytes) + marker;
    if (ofTheQuiz)
        quiz.Resources.append(sound);
    else
        question->resources.append(sound);
    SmartWriteBuffer buffer;
    quiz.writeQuizToStream(buffer, true, nullptr);
    const QByteArray raw = buffer.GetBinaryData(true);
    const qsizetype at = raw.indexOf(marker);
    const QByteArray before = raw.left(at);
    const QByteArray after = raw.mid(at + marker.size());
    return CompressedAnnouncement(DeflateAround(before, static_cast<char>(0x80), soundBytes, after),
        before.size() + soundBytes + after.size());
}

LoopWatch::LoopWatch()
{
    myTimer.setInterval(2);
    QObject::connect(&myTimer, &QTimer::timeout, this, &LoopWatch::Tick);
    myTimer.start();
    mySince.start();
}

void LoopWatch::Tick()
{
    // Measures the gap since the last turn, the first one from construction. A gap still open when
    // Stop is called is not counted, as no turn closes it.
    myLongestNs = std::max(myLongestNs, mySince.nsecsElapsed());
    ++myTurns;
    mySince.start();
}

} // namespace TestPeers
