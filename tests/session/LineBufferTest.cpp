#include "session/LineBuffer.h"

#include <QList>
#include <gtest/gtest.h>

namespace {

// Feeds the arrivals one by one and takes every complete line after each, as the session does.
QList<QByteArray> LinesFrom(const QList<QByteArray>& arrivals, QByteArray* rest = nullptr)
{
    LineBuffer buffer;
    QList<QByteArray> lines;
    for (const QByteArray& piece : arrivals) {
        buffer.Append(piece);
        while (buffer.HasLine())
            lines.append(buffer.ReadLine(false));
    }
    if (rest != nullptr)
        *rest = buffer.Take(buffer.Size());
    return lines;
}

TEST(LineBuffer, LinesEndOnlyAtCrLf)
{
    const struct
    {
        const char* name;
        QList<QByteArray> arrivals;
        QList<QByteArray> lines;
        QByteArray rest;
    } cases[] = {
        { "one line", { "VKSV:7\r\n" }, { "VKSV:7" }, "" },
        { "two lines in one arrival", { "VKSV:7\r\nQIZS:a;1\r\n" }, { "VKSV:7", "QIZS:a;1" }, "" },
        { "line split over arrivals", { "QIZ", "S:a;1", "\r\n" }, { "QIZS:a;1" }, "" },
        { "CR and LF in separate arrivals", { "PSIN\r", "\nVKSV:7\r", "\n" }, { "PSIN", "VKSV:7" }, "" },
        { "bare LF is part of the line", { "STNA:a\nb\r\n" }, { "STNA:a\nb" }, "" },
        { "bare CR is part of the line", { "STNA:a\rb\r\n" }, { "STNA:a\rb" }, "" },
        { "LF CR is no line end", { "A\n\rB\r\n" }, { "A\n\rB" }, "" },
        { "CR CR LF", { "A\r\r\n" }, { "A\r" }, "" },
        { "empty line", { "\r\n\r\n" }, { "", "" }, "" },
        { "unfinished line stays", { "VKSV:7\r\nQIZ" }, { "VKSV:7" }, "QIZ" },
        { "bare LF line waits for CR LF", { "PSIN\n", "DSHO:1\r\n" }, { "PSIN\nDSHO:1" }, "" },
        { "UTF-8 bytes untouched", { "STNA:J\xc3\xbcrgen\r\n" }, { "STNA:J\xc3\xbcrgen" }, "" },
    };
    for (const auto& c : cases) {
        QByteArray rest;
        EXPECT_EQ(LinesFrom(c.arrivals, &rest), c.lines) << c.name;
        EXPECT_EQ(rest, c.rest) << c.name;
    }
}

TEST(LineBuffer, PeekLeavesTheLine)
{
    LineBuffer buffer;
    buffer.Append("PSIN\r\nDSHO:1\r\n");
    EXPECT_EQ(buffer.ReadLine(true), "PSIN");
    EXPECT_EQ(buffer.ReadLine(true), "PSIN");
    EXPECT_EQ(buffer.ReadLine(false), "PSIN");
    EXPECT_EQ(buffer.ReadLine(false), "DSHO:1");
    EXPECT_EQ(buffer.ReadLine(false), "");
    EXPECT_EQ(buffer.Size(), 0);
}

TEST(LineBuffer, BlockThenLines)
{
    LineBuffer buffer;
    buffer.Append("QSTR:5,5,nogzip\r\nab\r\ncDSHO:1\r\n");
    EXPECT_EQ(buffer.ReadLine(false), "QSTR:5,5,nogzip");
    EXPECT_EQ(buffer.Take(5), "ab\r\nc");
    EXPECT_TRUE(buffer.HasLine());
    EXPECT_EQ(buffer.ReadLine(false), "DSHO:1");
}

TEST(LineBuffer, LargeBlockTakenWithoutLosingWhatFollows)
{
    // A block large enough to be handed over rather than copied, arriving in pieces after its
    // announcement, with lines after it in the same arrival as its last piece.
    QByteArray block(200 * 1024, 'b');
    block[0] = 'B';
    block[block.size() - 1] = 'E';
    LineBuffer buffer;
    buffer.Append("QSTR:204800,204800,nogzip\r\n" + block.left(1000));
    EXPECT_EQ(buffer.ReadLine(false), "QSTR:204800,204800,nogzip");
    buffer.Reserve(block.size());
    buffer.Append(block.mid(1000, 100000));
    buffer.Append(block.mid(101000) + "DSHO:1\r\nPSIN");
    ASSERT_GE(buffer.Size(), block.size());
    EXPECT_EQ(buffer.Take(block.size()), block);
    EXPECT_EQ(buffer.ReadLine(false), "DSHO:1");
    EXPECT_EQ(buffer.Size(), 4);
    buffer.Append("\r\n");
    EXPECT_EQ(buffer.ReadLine(false), "PSIN");
}

TEST(LineBuffer, BlockHandedOnPieceByPieceLeavesTheLinesAfterIt)
{
    // As a download hands a block to its decoder: each arrival's bytes of the block are looked at
    // and let go, the lines after the block stay, and the buffer keeps its room.
    const QByteArray block = QByteArray(30000, 'b') + "\r\n" + QByteArray(30000, 'c');
    const QList<QByteArray> arrivals
        = { block.left(10000), block.mid(10000, 20001), block.mid(30001) + "DSHO:1\r\nPS", "IN\r\n" };
    LineBuffer buffer;
    QByteArray handedOn;
    for (const QByteArray& arrival : arrivals) {
        buffer.Append(arrival);
        const qsizetype part = std::min<qsizetype>(buffer.Size(), block.size() - handedOn.size());
        handedOn += buffer.View().first(part);
        buffer.Discard(part);
        if (handedOn.size() < block.size()) {
            EXPECT_EQ(buffer.Size(), 0);
        }
    }
    EXPECT_EQ(handedOn, block);
    EXPECT_EQ(buffer.ReadLine(false), "DSHO:1");
    EXPECT_EQ(buffer.ReadLine(false), "PSIN");
    buffer.Discard(10);
    EXPECT_EQ(buffer.Size(), 0) << "discarding more than is there takes what is there";
}

TEST(LineBuffer, OverlongLineIsReportedOnlyWithoutCrLf)
{
    LineBuffer buffer;
    const QByteArray chunk(64 * 1024, 'x');
    for (int i = 0; i < 16; ++i)
        buffer.Append(chunk);
    EXPECT_FALSE(buffer.LineTooLong()) << "exactly 1 MiB is still allowed";
    buffer.Append("y");
    EXPECT_TRUE(buffer.LineTooLong());

    LineBuffer finished;
    finished.Append(QByteArray(LineBuffer::kMaxLineLength + 10, 'x') + "\r\n");
    EXPECT_FALSE(finished.LineTooLong());
    EXPECT_EQ(finished.ReadLine(false).size(), LineBuffer::kMaxLineLength + 10);
}

TEST(LineBuffer, ManyLinesTakenFromTheFront)
{
    LineBuffer buffer;
    QByteArray all;
    for (int i = 0; i < 20000; ++i)
        all += "DSHO:" + QByteArray::number(i % 2) + "\r\n";
    buffer.Append(all);
    int count = 0;
    while (buffer.HasLine()) {
        EXPECT_EQ(buffer.ReadLine(false), "DSHO:" + QByteArray::number(count % 2));
        ++count;
    }
    EXPECT_EQ(count, 20000);
    EXPECT_EQ(buffer.Size(), 0);
}

} // namespace
