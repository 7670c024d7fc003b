/*
 * Checks an inflater that works on a thread of its own against GZip::Uncompress, which handles a
 * whole block in one call. A helper gives a compressed block in pieces, takes inflated pieces as
 * they become ready, hands their buffers back, and reads the outcome after the end. The tests then
 * expect the same bytes for good blocks and the same message for bad ones, whatever the piece
 * size. The last ones cover sizes refused at construction and waits that must not hang.
 */
#include "streams/BackgroundInflater.h"

#include "platform/RuntimeException.h"
#include "streams/GZip.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <random>

namespace {

// Bytes that compress somewhat, as records do, but not to nothing.
QByteArray sampleBytes(qsizetype size)
{
    // The fixed seed gives the same bytes on every run. About one byte in four is random and the
    // others follow the alphabet by position, so position 27, if not random, holds 'b'.
    std::mt19937 random(5);
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(random() % 4 == 0 ? random() : 'a' + (i % 26));
    return bytes;
}

// What one run gave: the bytes joined without headroom, and the failure state as it stood once
// nothing more could be taken.
struct Inflated
{
    QByteArray bytes;
    bool failed = false;
    bool blockFailed = false;
    QString message;
};

// Gives the block in pieces of `piece` bytes (all at once for 0), taking the inflated pieces as
// they come, then the rest after End.
Inflated inflateInPieces(const QByteArray& block, qint64 announced, qsizetype piece)
{
    Inflated result;
    BackgroundInflater inflater(block.size(), announced);
    QByteArray taken;
    // Without waiting, this drains what is ready and returns at once; with waiting, it goes on
    // until Take reports that nothing more will come.
    auto takeReady = [&](bool wait) {
        while (inflater.Take(taken, wait ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(0))) {
            EXPECT_GE(taken.size(), BackgroundInflater::kHeadroom);
            // A piece starts with kHeadroom bytes that are not inflated data, so they are cut off
            // before joining.
            result.bytes.append(QByteArrayView(taken).sliced(BackgroundInflater::kHeadroom));
            // The exchange gives the buffer away and leaves `taken` empty, so no second reference
            // here forces a copy when the buffer is used again.
            inflater.Recycle(std::exchange(taken, QByteArray()));
        }
    };
    // For 0 the step is the whole block, giving one round. A block of 10 bytes in pieces of 4 goes
    // out as 4, 4 and 2.
    const qsizetype step = piece > 0 ? piece : block.size();
    for (qsizetype at = 0; at < block.size(); at += step) {
        inflater.Give(QByteArrayView(block).sliced(at, std::min(step, block.size() - at)));
        takeReady(false);
    }
    inflater.End();
    // After End, a false from Take means that the block is finished or has failed, not that bytes
    // are still to be given.
    takeReady(true);
    // The failure is asked for after the last Take, since the thread may still be working before
    // that.
    result.failed = inflater.Failed();
    result.blockFailed = inflater.FailureIsBlock();
    result.message = inflater.FailureMessage();
    return result;
}

} // namespace

TEST(BackgroundInflater, InflatesWhatUncompressDoesInPiecesOfAnySize)
{
    // Larger than several inflated pieces, so pieces fill, wait for the reader and are reused.
    const QByteArray data = sampleBytes(5 * BackgroundInflater::kPieceBytes + 123);
    const QByteArray block = GZip::Compress(data, 1);
    for (const qsizetype piece :
        { qsizetype(0), qsizetype(1), qsizetype(7), qsizetype(4096), qsizetype(100000) }) {
        SCOPED_TRACE("pieces of " + std::to_string(piece));
        const Inflated result = inflateInPieces(block, data.size(), piece);
        EXPECT_FALSE(result.failed) << result.message.toStdString();
        EXPECT_EQ(result.bytes, data);
    }
}

TEST(BackgroundInflater, FailsAsUncompressFailsOnTheSameBlock)
{
    const QByteArray data = sampleBytes(300000);
    const QByteArray block = GZip::Compress(data, 1);
    QByteArray damaged = block;
    // The XOR flips four bits, so the byte is sure to differ from the one it replaces.
    damaged[damaged.size() / 2] = static_cast<char>(damaged.at(damaged.size() / 2) ^ 0x55);
    struct Case
    {
        const char* what;
        QByteArray block;
        qint64 announced;
    };
    const Case cases[] = {
        { "damaged data", damaged, data.size() },
        { "a stream cut short", block.left(block.size() - 40), data.size() },
        { "the checksum cut off", block.left(block.size() - 2), data.size() },
        { "more than announced", block, data.size() - 1 },
        { "fewer than announced", block, data.size() + 1 },
        { "garbage after the stream", block + "garbage", data.size() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stays empty when Uncompress accepts the block; the inflater must then succeed too and
        // give the same data.
        QString expected;
        try {
            GZip::Uncompress(c.block, c.announced);
        } catch (const GZipException& e) {
            expected = e.Message();
        }
        for (const qsizetype piece : { qsizetype(0), qsizetype(1000) }) {
            SCOPED_TRACE("pieces of " + std::to_string(piece));
            const Inflated result = inflateInPieces(c.block, c.announced, piece);
            EXPECT_EQ(result.failed, !expected.isEmpty());
            EXPECT_EQ(result.blockFailed, !expected.isEmpty());
            EXPECT_EQ(result.message, expected);
            if (expected.isEmpty()) {
                EXPECT_EQ(result.bytes, data);
            }
        }
    }
}

// The constructor itself throws, both for an announced size of 0 and for 100000 bytes announced
// from a block of one byte.
TEST(BackgroundInflater, RefusesImpossibleSizesBeforeItStarts)
{
    EXPECT_THROW(BackgroundInflater(100, 0), GZipException);
    EXPECT_THROW(BackgroundInflater(1, 100000), GZipException);
}

TEST(BackgroundInflater, NeitherWaitingForBytesNotGivenNorStoppingHangs)
{
    const QByteArray data = sampleBytes(20 * BackgroundInflater::kPieceBytes);
    const QByteArray block = GZip::Compress(data, 1);
    {
        // Waiting before the end, with everything given inflated: nothing more can come yet.
        BackgroundInflater inflater(block.size(), data.size());
        inflater.Give(QByteArrayView(block).first(100));
        QByteArray piece;
        // Take returns false here although the block is unfinished, and that must not count as a
        // failure.
        while (inflater.Take(piece, QDeadlineTimer::Forever)) { }
        EXPECT_FALSE(inflater.Failed());
    }
    {
        // Let go in the middle of a block whose pieces nobody takes: the thread stops.
        BackgroundInflater inflater(block.size(), data.size());
        // The whole block is given and nothing is taken, so the destructor has to end a thread
        // that may be waiting for room.
        inflater.Give(block);
    }
}
