// Arbitrary bytes as a downloaded quiz block, decoded while it arrives in pieces of every size and
// read whole: both must come to the same end (the same acceptance, the same reason for a refusal,
// the same document record for record, also what a refused read kept).
//
// The first byte picks the block: 0 the rest as an uncompressed block; 1 the rest compressed here
// (a sound zlib stream of those records); 2 the rest as the compressed block itself, whose
// announced size is the next two bytes. The two bytes after those set the size of the pieces
// (1 to 4096 bytes); each block is also decoded when it arrives whole, and with all but its last
// byte in one piece.
#include "InvariantCount.h"
#include "PlantedFaultFromEnvironment.h"
#include "platform/RuntimeException.h"
#include "quiz/Quiz.h"
#include "quiz/QuizBlockDecoder.h"
#include "streams/GZip.h"
#include "streams/SmartReadBuffer.h"
#include "streams/SmartWriteBuffer.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// How a read ended: accepted or not, why not, and the document it left.
struct Outcome
{
    bool accepted = false;
    QString reason;
    QByteArray document;

    bool operator==(const Outcome&) const = default;
};

// The whole quiz in the line form, the results with it; the private number every new quiz draws
// is left out, as the block does not carry it.
QByteArray documentOf(Quiz& quiz)
{
    quiz.PrivateID = 0;
    SmartWriteBuffer buffer(4096);
    try {
        quiz.writeQuizToStream(buffer, true, nullptr);
        quiz.writeResultsToStream(buffer, nullptr);
    } catch (const RuntimeException& e) {
        return QByteArrayLiteral("refused to write: ") + e.Message().toUtf8();
    }
    return buffer.GetBinaryData(true);
}

Outcome readWhole(const QByteArray& block, qint64 announced, bool compressed)
{
    Outcome outcome;
    Quiz quiz;
    try {
        SmartReadBuffer buffer;
        if (compressed)
            buffer.SetBinaryData(block, announced);
        else
            buffer.SetBinaryData(block);
        outcome.accepted = quiz.ReadFromBuffer(buffer, 1, 1, nullptr);
        if (!outcome.accepted)
            outcome.reason = quiz.ReadErrorMessage();
    } catch (const RuntimeException& e) {
        // The block itself was refused: nothing of it reached the quiz.
        outcome.reason = e.Message();
        return outcome;
    }
    outcome.document = documentOf(quiz);
    return outcome;
}

// As the session feeds it: pieces of pieceSize bytes while the block arrives (none for 0), then
// the rest with the block's end.
Outcome decodeInPieces(const QByteArray& block, qint64 announced, bool compressed, qsizetype pieceSize)
{
    Outcome outcome;
    std::unique_ptr<QuizBlockDecoder> decoder;
    try {
        decoder = std::make_unique<QuizBlockDecoder>(block.size(), announced, compressed);
        qsizetype given = 0;
        if (pieceSize > 0) {
            for (; given + pieceSize < block.size(); given += pieceSize)
                decoder->Receive(QByteArrayView(block).sliced(given, pieceSize));
        }
        decoder->Complete(QByteArrayView(block).sliced(given));
        outcome.accepted = decoder->Decode(nullptr);
        if (!outcome.accepted)
            outcome.reason = decoder->TheQuiz()->ReadErrorMessage();
    } catch (const RuntimeException& e) {
        outcome.reason = e.Message();
        return outcome;
    }
    outcome.document = documentOf(*decoder->TheQuiz());
    return outcome;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InvariantCount::Input();
    if (size < 5)
        return 0;
    const int kind = data[0] % 3;
    const qint64 announcedRaw = data[1] | (qint64(data[2]) << 8);
    const qsizetype pieceSize = 1 + data[3] + 256 * (data[4] & 15);
    const QByteArray rest(reinterpret_cast<const char*>(data + 5), static_cast<qsizetype>(size - 5));

    QByteArray block = rest;
    qint64 announced = rest.size();
    const bool compressed = kind != 0;
    if (kind == 1)
        block = GZip::Compress(rest, 1);
    else if (kind == 2)
        announced = announcedRaw;

    const Outcome whole = readWhole(block, announced, compressed);
    InvariantCount::Reached();
    for (const qsizetype piece : { qsizetype(0), pieceSize, block.size() - 1 })
        check(decodeInPieces(block, announced, compressed, piece) == whole);
    return 0;
}
