// The download's decoder run in steps that each end by a deadline, as the session runs it beside
// the windows: the quiz must be the one decoded in one go, however short the steps and however
// the block is cut; a block that cannot be a quiz ends the steps as soon as that shows; and the
// decoder tells whether the records of a quiz's header were among those read.
#include "RealisticQuiz.h"
#include "platform/RuntimeException.h"
#include "quiz/Quiz.h"
#include "quiz/QuizBlockDecoder.h"
#include "streams/GZip.h"
#include "streams/SmartReadBuffer.h"
#include "streams/SmartWriteBuffer.h"
#include "support/RecordingProgress.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The whole document in the line form, as a comparison of two reads; the private number every new
// quiz draws is left out, the block does not carry it.
QByteArray documentOf(Quiz& quiz)
{
    quiz.PrivateID = 0;
    SmartWriteBuffer buffer(4096);
    quiz.writeQuizToStream(buffer, true, nullptr);
    quiz.writeResultsToStream(buffer, nullptr);
    return buffer.GetBinaryData(true);
}

struct Stepped
{
    bool accepted = false;
    QString reason;
    QByteArray document;
    // Steps that ended with more to do, and whether the decoding ended before the last bytes.
    int moreSteps = 0;
    bool endedEarly = false;
    bool header = false;
};

// Gives the block in pieces of `piece` bytes (all at the end for 0), working after each with a
// deadline that has passed already: every step does as little as it can.
Stepped decodeInSteps(const QByteArray& block, qint64 announced, bool compressed, qsizetype piece,
    RecordingProgress* progress = nullptr)
{
    Stepped result;
    QuizBlockDecoder decoder(block.size(), announced, compressed);
    auto work = [&] {
        for (;;) {
            switch (decoder.Work(QDeadlineTimer(0), progress)) {
            case QuizBlockDecoder::Step::kMore:
                ++result.moreSteps;
                continue;
            case QuizBlockDecoder::Step::kNeedsBytes:
                return false;
            case QuizBlockDecoder::Step::kFinished:
                return true;
            }
        }
    };
    qsizetype given = 0;
    if (piece > 0) {
        for (; given + piece < block.size(); given += piece) {
            decoder.Give(QByteArrayView(block).sliced(given, piece));
            if (work()) {
                result.endedEarly = true;
                break;
            }
        }
    }
    if (!result.endedEarly) {
        decoder.GiveLast(block.sliced(given));
        EXPECT_TRUE(work());
    }
    result.accepted = decoder.Accepted();
    result.header = decoder.CarriesQuizHeader();
    if (result.accepted)
        result.document = documentOf(*decoder.TheQuiz());
    else
        result.reason = decoder.FailureReason();
    return result;
}

} // namespace

TEST(QuizBlockDecoderSteps, TheQuizIsTheOneDecodedInOneGo)
{
    RealisticQuiz::Shape shape;
    shape.questions = 200;
    shape.pictures = 2;
    shape.pictureBytes = 300 * 1024; // gathered as they come, longer than a piece
    auto original = RealisticQuiz::Make(shape);
    const QByteArray records = RealisticQuiz::Records(*original);
    const QByteArray compressed = GZip::Compress(records, 1);
    Quiz whole;
    SmartReadBuffer buffer;
    buffer.SetBinaryData(records);
    ASSERT_TRUE(whole.ReadFromBuffer(buffer, 1, 1, nullptr)) << whole.ReadErrorMessage().toStdString();
    const QByteArray expected = documentOf(whole);

    for (const bool isCompressed : { true, false }) {
        for (const qsizetype piece : { qsizetype(0), qsizetype(1000), qsizetype(65536) }) {
            SCOPED_TRACE(
                std::string(isCompressed ? "compressed" : "plain") + ", pieces of " + std::to_string(piece));
            RecordingProgress progress;
            const Stepped stepped = decodeInSteps(
                isCompressed ? compressed : records, records.size(), isCompressed, piece, &progress);
            ASSERT_TRUE(stepped.accepted) << stepped.reason.toStdString();
            EXPECT_EQ(stepped.document, expected);
            EXPECT_TRUE(stepped.header);
            if (piece != 1000) {
                EXPECT_GT(stepped.moreSteps, 1) << "the decoding came in steps";
            }
            if (piece == 0) {
                // Everything is read once every byte is in: the bar follows it.
                EXPECT_GE(progress.values.size(), 2);
            }
        }
    }
}

TEST(QuizBlockDecoderSteps, ABlockThatCannotBeAQuizEndsTheStepsAsSoonAsItShows)
{
    RealisticQuiz::Shape shape;
    shape.questions = 200;
    shape.pictures = 0;
    auto original = RealisticQuiz::Make(shape);
    const QByteArray records = RealisticQuiz::Records(*original);
    // An answer before any student, a tenth of the way in.
    const qsizetype early = records.indexOf("\r\n100\r\n", records.size() / 10) + 2;
    QByteArray refused = records;
    refused.insert(early, QByteArray("201\r\n1\r\n2\r\n"));
    // A header zlib refuses: damaged inflated bytes could otherwise be refused as records first.
    QByteArray damaged = GZip::Compress(records, 1);
    damaged[0] = static_cast<char>(damaged.at(0) ^ 0x55);
    const QByteArray compressed = GZip::Compress(records, 1);

    const struct
    {
        const char* what;
        QByteArray block;
        qint64 announced;
        bool compressed;
        QString reason;
    } cases[] = {
        { "a record that cannot be applied", refused, refused.size(), false,
            QStringLiteral("Record 201 could not be applied") },
        { "damaged data", damaged, records.size(), true,
            QStringLiteral("GZip.Uncompress: the compressed block is damaged.") },
        { "more than announced", compressed, records.size() / 2, true,
            QStringLiteral("GZip.Uncompress: the block holds more than the announced %1 bytes.")
                .arg(records.size() / 2) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Stepped stepped = decodeInSteps(c.block, c.announced, c.compressed, 1000);
        EXPECT_FALSE(stepped.accepted);
        EXPECT_TRUE(stepped.endedEarly) << "not only once the last byte was in";
        EXPECT_TRUE(stepped.reason.startsWith(c.reason)) << stepped.reason.toStdString();
    }
}

TEST(QuizBlockDecoderSteps, TheQuizHeaderIsItsNameAndAuthor)
{
    const struct
    {
        const char* what;
        QByteArray records;
        bool header;
    } cases[] = {
        { "name and author", "0\r\n2\r\nQuiz\r\n1\r\n2\r\nTeacher\r\n", true },
        { "empty name and author", "0\r\n2\r\n\r\n1\r\n2\r\n\r\n", true },
        { "author before name", "1\r\n2\r\nTeacher\r\n0\r\n2\r\nQuiz\r\n", true },
        { "the name alone", "0\r\n2\r\nQuiz\r\n", false },
        { "a question alone", "100\r\n2\r\nWhat?\r\n", false },
        { "a line of letters", QByteArray(20000, 'A'), false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const qsizetype piece : { qsizetype(0), qsizetype(3) }) {
            const Stepped stepped = decodeInSteps(c.records, c.records.size(), false, piece);
            EXPECT_TRUE(stepped.accepted) << stepped.reason.toStdString();
            EXPECT_EQ(stepped.header, c.header);
        }
    }
}
