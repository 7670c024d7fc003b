/*
 * Checks the text form of records, in which each value is one escaped line ended by CR LF. Records
 * go through SmartWriteBuffer, which hands out the bytes plain or compressed, and come back
 * through SmartReadBuffer, which needs the uncompressed size along with a compressed block.
 * Besides the round trip, the tests pin the exact bytes, the escaping, the reading of odd numbers
 * and line ends, and the growth of the write buffer. The rest covers refusals: operations a buffer
 * does not offer, reading without data, and compressed blocks that are damaged or announced with a
 * wrong size.
 */
#include "platform/RuntimeException.h"
#include "streams/BlockLimits.h"
#include "streams/GZip.h"
#include "streams/LineEscaping.h"
#include "streams/SmartReadBuffer.h"
#include "streams/SmartWriteBuffer.h"
#include "support/RecordBuilders.h"

#include <QList>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

using namespace records;

namespace {

// Every byte value, with the ones the line form treats specially side by side.
QByteArray payloadBytes()
{
    // The length is given because the literal starts with a zero byte, where a constructor without
    // a length would stop. 24 ends just before the closing > of the last marker. This matters: a
    // complete <191CHR> in the text is read back as the bytes C2 BF, and the round trips of this
    // payload would fail.
    QByteArray bytes("\x00\x0d\x0a\xc2\xbf\xff\x0d\x0d\x0a\x0c<13CHR><191CHR>", 24);
    for (int b = 0; b < 256; ++b)
        bytes.append(static_cast<char>(b));
    return bytes;
}

// For types without a builder of their own, such as 5 or -1. The other fields keep their defaults.
BSpacket record(int32_t code, int32_t type)
{
    return BSpacket(code, type);
}

// Compares the fields a type does not carry too, so a reader that leaves stray values in them is
// caught.
void expectSameRecord(const BSpacket& actual, const BSpacket& expected, int index)
{
    EXPECT_EQ(actual.code, expected.code) << "record " << index;
    EXPECT_EQ(actual.type, expected.type) << "record " << index;
    EXPECT_EQ(actual.bBoolean, expected.bBoolean) << "record " << index;
    EXPECT_EQ(actual.bByte, expected.bByte) << "record " << index;
    EXPECT_EQ(actual.bString, expected.bString) << "record " << index;
    EXPECT_EQ(actual.bString2, expected.bString2) << "record " << index;
    EXPECT_EQ(actual.bString3, expected.bString3) << "record " << index;
    EXPECT_EQ(actual.bString4, expected.bString4) << "record " << index;
}

// Catches RuntimeException and what derives from it. Any other exception leaves the helper and
// fails the test that called it.
template <typename F> void expectThrowsWithMessage(F&& action, const QString& message)
{
    try {
        action();
        ADD_FAILURE() << "no exception; expected: " << message.toStdString();
    } catch (const RuntimeException& e) {
        EXPECT_EQ(e.Message(), message);
    }
}

// Exposes the size of the memory block behind the written bytes.
class InspectableWriteBuffer : public SmartWriteBuffer
{
public:
    InspectableWriteBuffer() = default;
    explicit InspectableWriteBuffer(qsizetype initialSize)
        : SmartWriteBuffer(initialSize)
    { }
    qsizetype blockSize() const { return myData.size(); }
};

TEST(LineForm, EveryRecordShapeRoundTripsWithAndWithoutCompression)
{
    const QByteArray payload = payloadBytes();
    // All records share one buffer, so a record that reads one line too many or too few also
    // shifts those after it. The plain record after the two odd types shows that these consume
    // just their code and type.
    const QList<BSpacket> records = {
        BSpacket(), // code -1, type 0, false
        Flag(1, true),
        Flag(2, false),
        Byte(3, 0),
        Byte(4, -128),
        Byte(5, 1000), // the line form keeps the whole Int32
        Byte(6, std::numeric_limits<int32_t>::min()),
        Byte(7, std::numeric_limits<int32_t>::max()),
        Str(8, QByteArray()),
        Str(9, QStringLiteral("Quiz über Käse ¿Qué?").toUtf8()),
        Str(10, payload),
        Four(163, QByteArray("pic.jpg"), QByteArray(), payload, QByteArray("\xff\xd8\xff", 3)),
        Four(203, QByteArray(), QByteArray(), QByteArray(), QByteArray()),
        Four(100, QByteArray("a"), QByteArray("b"), QByteArray("c"), QByteArray("d")),
        record(42, 5), // any other type: code and type alone
        record(-7, -1),
        Str(std::numeric_limits<int32_t>::max(), QByteArray("after the odd types")),
    };
    for (const bool compressed : { false, true }) {
        SmartWriteBuffer writer;
        for (const BSpacket& p : records)
            writer.writePacket(p);
        SmartReadBuffer reader;
        // The compressed block comes with the length of the plain lines, not with its own size,
        // because the reader checks the unpacked data against it.
        if (compressed)
            reader.SetBinaryData(writer.GetBinaryData(false), writer.GetBinaryDataLength());
        else
            reader.SetBinaryData(writer.GetBinaryData(true));
        EXPECT_EQ(reader.getLength(), writer.getLength());
        for (int i = 0; i < records.size(); ++i) {
            ASSERT_FALSE(reader.eof()) << "record " << i << (compressed ? " compressed" : "");
            expectSameRecord(reader.readPacket(), records[i], i);
        }
        EXPECT_TRUE(reader.eof());
        EXPECT_EQ(reader.getPosition(), reader.getLength());
    }
}

TEST(LineForm, RecordsAreWrittenAsTheseLines)
{
    // Code, type and then the values, one line each: Byte(13, -56) gives 13, 1 and -56. Type 3
    // writes its four strings in order, and an empty one still takes a line, as the second string
    // of record 15 shows.
    const struct
    {
        BSpacket packet;
        QByteArray lines;
    } cases[] = {
        { BSpacket(), "-1\r\n0\r\n0\r\n" },
        { Flag(12, true), "12\r\n0\r\n1\r\n" },
        { Byte(13, -56), "13\r\n1\r\n-56\r\n" },
        { Str(14, "a\r\nb\xc2\xbf"), "14\r\n2\r\na<13CHR><10CHR>b<191CHR>\r\n" },
        { Four(15, "1", "", "3", "4\n"), "15\r\n3\r\n1\r\n\r\n3\r\n4<10CHR>\r\n" },
        { record(16, 5), "16\r\n5\r\n" },
        { record(17, 300), "17\r\n300\r\n" },
    };
    for (const auto& c : cases) {
        SmartWriteBuffer writer;
        writer.writePacket(c.packet);
        EXPECT_EQ(writer.GetBinaryData(true), c.lines) << c.lines.constData();
    }
}

TEST(LineForm, EscapingRulesAndTheirDocumentedLosses)
{
    // In the value, CR, LF, FF and the pair C2 BF become CHR markers, while a literal <13CHR>,
    // <12CHR> or <10CHR> becomes its ESC form. Literal markers must be changed first: for a CR
    // followed by <13CHR>, the other order would turn the marker just made for the CR into an ESC
    // form too.
    const struct
    {
        QByteArray value;
        QByteArray escaped;
        // The same as the value, except in the group of losses at the end of the table.
        QByteArray readBack;
    } cases[] = {
        { "", "", "" },
        { "plain text", "plain text", "plain text" },
        { "a\r\nb", "a<13CHR><10CHR>b", "a\r\nb" },
        { "\f\n\r", "<12CHR><10CHR><13CHR>", "\f\n\r" },
        { "<13CHR>", "<13ESC>", "<13CHR>" },
        { "<12CHR>|<10CHR>", "<12ESC>|<10ESC>", "<12CHR>|<10CHR>" },
        { "<<13CHR>>", "<<13ESC>>", "<<13CHR>>" },
        { "<13CHR\r", "<13CHR<13CHR>", "<13CHR\r" },
        { "\xc2\xbf", "<191CHR>", "\xc2\xbf" },
        { "\xc2\xc2\xbf\xbf", "\xc2<191CHR>\xbf", "\xc2\xc2\xbf\xbf" },
        { "\xc2", "\xc2", "\xc2" },
        { "\r<13CHR>\xc2\xbf", "<13CHR><13ESC><191CHR>", "\r<13CHR>\xc2\xbf" },
        // Losses the peers share: these texts are not protected.
        { "<13ESC>", "<13ESC>", "<13CHR>" },
        { "<12ESC>", "<12ESC>", "<12CHR>" },
        { "<10ESC>", "<10ESC>", "<10CHR>" },
        { "<191CHR>", "<191CHR>", "\xc2\xbf" },
        { "x<13ESC><191CHR>y", "x<13ESC><191CHR>y", "x<13CHR>\xc2\xbfy" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(General::Escape(c.value), c.escaped) << c.value.toPercentEncoding().constData();
        EXPECT_EQ(General::UnEscape(c.escaped), c.readBack) << c.escaped.toPercentEncoding().constData();
        // And the same through a buffer, as one line.
        SmartWriteBuffer writer;
        writer.writePString(c.value);
        EXPECT_EQ(writer.GetBinaryData(true), c.escaped + "\r\n");
        SmartReadBuffer reader;
        reader.SetBinaryData(writer.GetBinaryData(true));
        EXPECT_EQ(reader.readPString(), c.readBack) << c.value.toPercentEncoding().constData();
        EXPECT_TRUE(reader.eof());
    }
}

TEST(LineForm, LinesEndOnlyAtCrLf)
{
    // In the case with CR CR LF, the first CR takes the second one along as ordinary text. The LF
    // then stands alone and ends nothing, so the line runs on to the CR LF after b. The case with
    // <13CHR> shows that markers are resolved after the split: the CR it stands for ends no line.
    const struct
    {
        QByteArray data;
        QList<QByteArray> lines;
    } cases[] = {
        { "a\r\nb\r\n", { "a", "b" } },
        { "\r\n\r\n", { "", "" } },
        { "a\rb\r\n", { "a\rb" } }, // a CR alone stays in the line
        { "a\nb\r\n", { "a\nb" } }, // so does an LF alone
        { "a\r\r\nb\r\nc", { "a\r\r\nb", "c" } }, // a CR takes the next byte along, even a CR
        { "last", { "last" } }, // the last line needs no CR LF
        { "a\r\nlast", { "a", "last" } },
        { "a\r", { "a\r" } }, // a CR at the very end
        { "a<13CHR>\r\n", { "a\r" } },
    };
    for (const auto& c : cases) {
        SmartReadBuffer reader;
        reader.SetBinaryData(c.data);
        for (const QByteArray& line : c.lines) {
            ASSERT_FALSE(reader.eof()) << c.data.toPercentEncoding().constData();
            EXPECT_EQ(reader.readPString(), line) << c.data.toPercentEncoding().constData();
        }
        EXPECT_TRUE(reader.eof()) << c.data.toPercentEncoding().constData();
        // The position counts the raw bytes, with markers and line ends: the line a<13CHR> with
        // its CR LF counts 10, though it reads back as 2 bytes.
        EXPECT_EQ(reader.getPosition(), c.data.size());
    }
}

TEST(LineForm, ReadingAtTheEndGivesEmptyLinesAndAZeroRecord)
{
    // Both ways to be at the end: data that is empty from the start, and data whose one record has
    // been read.
    for (const QByteArray& data : { QByteArray(), QByteArray("1\r\n2\r\nlast\r\n") }) {
        SmartReadBuffer reader;
        reader.SetBinaryData(data);
        if (!data.isEmpty())
            reader.readPacket();
        EXPECT_TRUE(reader.eof());
        const BSpacket atEnd = reader.readPacket();
        // An empty line reads as the number 0, so code and type are both 0. A default BSpacket
        // would have the code -1 instead.
        expectSameRecord(atEnd, record(0, 0), 0);
        EXPECT_EQ(reader.readPString(), QByteArray());
        EXPECT_TRUE(reader.eof());
        // Reading on at the end gives empty values but must not push the position past the data.
        EXPECT_EQ(reader.getPosition(), data.size());
    }
}

TEST(LineForm, NewDataReplacesTheOldAndIsReadFromTheStart)
{
    const QByteArray second("2\r\n2\r\nsecond\r\n");
    // The same 14 bytes, set plain and set compressed, since each way has to start the reader
    // afresh.
    const std::function<void(SmartReadBuffer&)> setters[] = {
        [&](SmartReadBuffer& reader) { reader.SetBinaryData(second); },
        [&](SmartReadBuffer& reader) { reader.SetBinaryData(GZip::Compress(second, 1), second.size()); },
    };
    for (const auto& set : setters) {
        SmartReadBuffer reader;
        reader.SetBinaryData("1\r\n2\r\nfirst\r\n1\r\n0\r\n1\r\n");
        expectSameRecord(reader.readPacket(), Str(1, "first"), 0);
        // The second old record is still unread here. If the old data or position survived the
        // change, the next read would show it.
        ASSERT_FALSE(reader.eof());
        set(reader);
        EXPECT_EQ(reader.getPosition(), 0);
        EXPECT_EQ(reader.getLength(), second.size());
        expectSameRecord(reader.readPacket(), Str(2, "second"), 1);
        EXPECT_TRUE(reader.eof());
    }
}

TEST(LineForm, NumbersAndBooleansAreReadLikeThePeersWriteThem)
{
    // A boolean is compared as text, so 01 is false although its number is 1. Numbers drop their
    // fraction towards zero, -3.9 giving -3, and stop at the limits of Int32, so 99999999999 gives
    // 2147483647. The prefix &h marks hexadecimal, 1F being 31, and spaces around a number do not
    // count.
    const struct
    {
        QByteArray data;
        BSpacket expected;
    } cases[] = {
        { "5\r\n0\r\ntrue\r\n", Flag(5, false) }, // only "1" is true
        { "5\r\n0\r\n01\r\n", Flag(5, false) },
        { "5\r\n0\r\n1\r\n", Flag(5, true) },
        { "5\r\n1\r\n1000\r\n", Byte(5, 1000) },
        { "5\r\n1\r\n-3.9\r\n", Byte(5, -3) },
        { "&h1F\r\n1\r\n99999999999\r\n", Byte(31, std::numeric_limits<int32_t>::max()) },
        { "abc\r\n2\r\nx\r\n", Str(0, "x") }, // not a number: 0
        { " 7 \r\n 2\r\nx\r\n", Str(7, "x") },
    };
    for (const auto& c : cases) {
        SmartReadBuffer reader;
        reader.SetBinaryData(c.data);
        expectSameRecord(reader.readPacket(), c.expected, 0);
        EXPECT_TRUE(reader.eof()) << c.data.constData();
    }
}

TEST(LineForm, UnsupportedOperationsAndMissingDataFailWithTheirMessages)
{
    SmartWriteBuffer writer;
    writer.writePString("kept");
    const QByteArray before = writer.GetBinaryData(true);
    expectThrowsWithMessage(
        [&] { writer.readPacket(); }, QStringLiteral("SmartWriteBuffer does not implement ReadPacket."));
    expectThrowsWithMessage(
        [&] { writer.readPString(); }, QStringLiteral("SmartWriteBuffer does not implement ReadPString."));
    expectThrowsWithMessage(
        [&] { writer.eof(); }, QStringLiteral("SmartWriteBuffer does not implement EOF."));
    // The refused reads must leave the bytes written so far as they were.
    EXPECT_EQ(writer.GetBinaryData(true), before);

    SmartReadBuffer reader;
    reader.SetBinaryData("1\r\n0\r\n1\r\n");
    expectThrowsWithMessage([&] { reader.writePacket(BSpacket()); },
        QStringLiteral("SmartReadBuffer does not implement WritePacket."));
    expectThrowsWithMessage([&] { reader.writePString("x"); },
        QStringLiteral("SmartReadBuffer does not implement WritePString."));
    EXPECT_EQ(reader.getPosition(), 0);

    // Without data (never set, or closed) reading is refused instead of handing out records.
    SmartReadBuffer empty;
    const std::function<void()> needData[] = {
        [&] { empty.readPacket(); },
        [&] { empty.readPString(); },
        [&] { empty.eof(); },
        [&] { empty.getPosition(); },
        [&] { empty.getLength(); },
    };
    // The first pass meets a buffer that never had data, the second one a buffer that was filled
    // and then closed. Both have to refuse in the same way.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& action : needData)
            EXPECT_THROW(action(), NilObjectException);
        empty.SetBinaryData("x");
        empty.close();
    }
}

TEST(LineForm, TheCipherFlagIsIgnored)
{
    SmartWriteBuffer writer;
    writer.isEncrypted(true);
    // Setting the flag has no effect, so it reads back as false and the line is written as plain
    // text.
    EXPECT_FALSE(writer.isEncrypted());
    writer.writePString("secret");
    EXPECT_EQ(writer.GetBinaryData(true), QByteArray("secret\r\n"));
    SmartReadBuffer reader;
    reader.isEncrypted(true);
    EXPECT_FALSE(reader.isEncrypted());
    reader.SetBinaryData(writer.GetBinaryData(true));
    EXPECT_EQ(reader.readPString(), QByteArray("secret"));
}

TEST(LineForm, WriteBufferGrowsByDoublingOnlyWhenALineDoesNotFit)
{
    // Each line needs two bytes more than its value for the CR LF, and the letters used here need
    // no escaping. A value of initial - 2 bytes therefore fills the block, and one more byte
    // doubles it. For 3000000 bytes the line takes 3000002, and the block doubles until it holds
    // that, at 4194304.
    const qsizetype initial = SmartWriteBuffer::kInitialSize;
    const struct
    {
        qsizetype valueLength;
        qsizetype expectedBlock;
    } cases[] = {
        { initial - 2, initial }, // the line fills the free room exactly
        { initial - 1, 2 * initial }, // one byte more
        { 3000000, 4194304 },
    };
    for (const auto& c : cases) {
        InspectableWriteBuffer writer;
        EXPECT_EQ(writer.blockSize(), initial);
        writer.writePString(QByteArray(c.valueLength, 'v'));
        EXPECT_EQ(writer.blockSize(), c.expectedBlock) << c.valueLength;
        EXPECT_EQ(writer.getLength(), c.valueLength + 2);
    }
    // After a line that leaves no free room, the next one doubles the block.
    InspectableWriteBuffer full;
    full.writePString(QByteArray(initial - 2, 'v'));
    // Even an empty value needs two bytes for its CR LF, and the full block has none left.
    full.writePString(QByteArray());
    EXPECT_EQ(full.blockSize(), 2 * initial);
    // The end of the long line followed by the empty one: the bytes on both sides of the growth
    // must join without a gap.
    EXPECT_EQ(full.GetBinaryData(true).right(4), QByteArray("\r\n\r\n"));
}

TEST(LineForm, ABufferStartedSmallGrowsToHoldTheSameBytes)
{
    for (const qsizetype start : { qsizetype(0), qsizetype(1), qsizetype(64), qsizetype(100) }) {
        InspectableWriteBuffer small(start);
        // 64 is the smallest block, so 0 and 1 start at 64 while 100 is kept. A block of size 0
        // could never grow by doubling.
        EXPECT_EQ(small.blockSize(), std::max<qsizetype>(start, 64)) << start;
        SmartWriteBuffer usual;
        // The five lines take 5, 72, 16, 1002 and 2 bytes, 1097 in all, so growth is needed from
        // each of the starting sizes.
        for (const QByteArray& value : { QByteArray("abc"), QByteArray(70, 'v'), QByteArray("\r\n"),
                 QByteArray(1000, 'w'), QByteArray() }) {
            small.writeLine(value);
            usual.writeLine(value);
        }
        EXPECT_EQ(small.GetBinaryData(true), usual.GetBinaryData(true)) << start;
        // The compressed form must depend on the written bytes alone, not on the size of the block
        // or the unused room in it.
        EXPECT_EQ(small.GetBinaryData(false), usual.GetBinaryData(false)) << start;
        EXPECT_GE(small.blockSize(), small.getLength()) << start;
    }
}

TEST(LineForm, PositionLengthAndBytesFollowEachLine)
{
    SmartWriteBuffer writer;
    qint64 expected = 0;
    for (const QByteArray& value : { QByteArray("abc"), QByteArray("\r\n"), QByteArray("\xc2\xbf") }) {
        writer.writeLine(value);
        // The running total counts escaped bytes and the CR LF: 5 after abc, then 14 + 2 more for
        // the CR LF value makes 21, then 8 + 2 for the C2 BF pair makes 31.
        expected += General::Escape(value).size() + 2;
        EXPECT_EQ(writer.getPosition(), expected);
        EXPECT_EQ(writer.getLength(), expected);
        EXPECT_EQ(writer.GetBinaryDataLength(), expected);
    }
    const QByteArray first = writer.GetBinaryData(true);
    EXPECT_EQ(writer.GetBinaryData(true), first);
    EXPECT_EQ(first, QByteArray("abc\r\n<13CHR><10CHR>\r\n<191CHR>\r\n"));
    // Handing out the bytes does not finish the buffer. Later lines are added behind the earlier
    // ones.
    writer.writeLine("more");
    EXPECT_EQ(writer.GetBinaryData(true), first + "more\r\n");
}

TEST(LineForm, DamagedAndLyingCompressedBlocksAreRefused)
{
    SmartWriteBuffer writer;
    for (int i = 0; i < 200; ++i)
        writer.writePacket(Str(i, payloadBytes()));
    const QByteArray block = writer.GetBinaryData(false);
    const qint64 size = writer.GetBinaryDataLength();
    QByteArray flipped = block;
    // XOR with a value other than zero is sure to change the byte, whatever it was.
    flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x55);
    QByteArray badChecksum = block;
    // A zlib stream ends with the checksum of the unpacked data, so here the compressed data is
    // whole and only the final comparison fails.
    badChecksum[badChecksum.size() - 1] = static_cast<char>(badChecksum[badChecksum.size() - 1] ^ 1);
    const QByteArray tiny = GZip::Compress(QByteArray(10, 'a'), 9);

    const struct
    {
        const char* name;
        QByteArray data;
        // The uncompressed size told to the reader. The real one is accepted only if the block
        // unpacks to just that many bytes, so being off by one either way is refused.
        qint64 announced;
        const char* messagePart;
    } cases[] = {
        { "zero size", block, 0, "is not positive" },
        { "negative size", block, -5, "is not positive" },
        { "above the cap", block, BlockLimits::kMaxBlockSize + 1, "above the limit" },
        { "more than zlib can expand", tiny, tiny.size() * BlockLimits::kMaxExpansion + 1, "cannot hold" },
        { "empty block", QByteArray(), 10, "cannot hold" },
        { "announced one byte short", block, size - 1, "more than the announced" },
        { "announced one byte long", block, size + 1, "not the announced" },
        { "truncated", block.left(block.size() / 2), size, "damaged" },
        { "a byte changed", flipped, size, "damaged" },
        { "checksum changed", badChecksum, size, "damaged" },
        { "not zlib at all", QByteArray("this is not a zlib stream"), 20, "damaged" },
    };
    for (const auto& c : cases) {
        SmartReadBuffer reader;
        // A valid record of three lines with three bytes each, hence the length 9 below. It shows
        // that a refused block leaves the earlier data and position untouched.
        reader.SetBinaryData("0\r\n0\r\n1\r\n");
        try {
            reader.SetBinaryData(c.data, c.announced);
            // Reached only if the bad block was taken. The failure is recorded and the loop goes
            // on with the other cases.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const GZipException& e) {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("GZip.Uncompress: "))) << c.name;
            EXPECT_TRUE(e.Message().contains(QLatin1StringView(c.messagePart)))
                << c.name << ": " << e.Message().toStdString();
        }
        // The buffer keeps what it held.
        EXPECT_EQ(reader.getLength(), 9) << c.name;
        EXPECT_TRUE(reader.readPacket().bBoolean) << c.name;
    }
    // The true size is accepted.
    SmartReadBuffer reader;
    reader.SetBinaryData(block, size);
    EXPECT_EQ(reader.getLength(), size);
}

TEST(LineForm, CompressionLevelsAreZlibs)
{
    const QByteArray data = payloadBytes().repeated(50);
    // In zlib -1 stands for its default level, 0 stores without compressing, 1 is the fastest and
    // 9 the smallest. The values just outside this range, 10 and -2, must throw.
    for (const int32_t level : { -1, 0, 1, 9 }) {
        const QByteArray packed = GZip::Compress(data, level);
        EXPECT_EQ(GZip::Uncompress(packed, data.size()), data) << level;
    }
    // Equal input and level must give equal bytes, which tests comparing compressed blocks
    // directly rely on.
    EXPECT_EQ(GZip::Compress(data, 1), GZip::Compress(data, 1));
    EXPECT_THROW(GZip::Compress(data, 10), GZipException);
    EXPECT_THROW(GZip::Compress(data, -2), GZipException);
}

} // namespace
