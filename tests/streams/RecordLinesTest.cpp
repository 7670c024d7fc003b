// The in-place reader of record lines: values that refer to the buffer must be exactly what the
// copying reader gives, wherever an escape token, a bare CR or a "<" of the next line falls
// relative to the reader's blocks of bytes.
#include "streams/RecordLines.h"

#include "streams/LineEscaping.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// A string record (type 2) of code 7 whose value line is `value`, then a record of code 8 whose
// value starts with "<13CHR>", so that a "<" follows right after the first value's CR LF.
QByteArray twoRecords(const QByteArray& value)
{
    return "7\r\n2\r\n" + value + "\r\n8\r\n2\r\n<13CHR>x\r\n";
}

BSpacket readOne(QByteArrayView data, qsizetype& position, RecordLines::Values values)
{
    BSpacket packet;
    EXPECT_TRUE(RecordLines::ReadPacket(data, position, true, values, packet));
    return packet;
}

} // namespace

TEST(RecordLines, ViewsEqualCopiesWhereverTheEscapeOrBareCrFalls)
{
    // Texts placed at every offset around the 16-byte steps of the scan.
    const QByteArray pieces[] = { "<13CHR>", "<10ESC>", "\r<10CHR>", "\r<", "\rx", "<", "a\rb" };
    for (const QByteArray& piece : pieces) {
        for (int offset = 0; offset <= 40; ++offset) {
            const QByteArray value = QByteArray(offset, 'a') + piece + QByteArray(offset % 7, 'b');
            const QByteArray data = twoRecords(value);
            qsizetype atViews = 0;
            qsizetype atCopies = 0;
            const BSpacket viewed = readOne(data, atViews, RecordLines::Values::kViews);
            const BSpacket copied = readOne(data, atCopies, RecordLines::Values::kCopies);
            SCOPED_TRACE(value.toStdString());
            EXPECT_EQ(viewed.code, 7);
            EXPECT_EQ(viewed.bString, General::UnEscape(value));
            EXPECT_EQ(viewed.bString, copied.bString);
            EXPECT_EQ(atViews, atCopies);
            const BSpacket next = readOne(data, atViews, RecordLines::Values::kViews);
            EXPECT_EQ(next.code, 8);
            EXPECT_EQ(next.bString, QByteArray("\rx"));
        }
    }
}

TEST(RecordLines, NumbersAndFlagsReadThroughTheirEscapes)
{
    struct Case
    {
        QByteArray codeLine;
        int32_t code;
    };
    const Case cases[] = {
        { "171", 171 },
        { "-12", -12 },
        { "1<13ESC>", 1 },
        { "<13CHR>5", 0 },
        { "  42", 42 },
        { "1234567890123", std::numeric_limits<int32_t>::max() },
        { "12.9", 12 },
        { "&H1F", 31 },
        { "0000000000000000000009", 9 },
    };
    for (const Case& c : cases) {
        const QByteArray data = c.codeLine + "\r\n0\r\n1\r\n";
        qsizetype at = 0;
        const BSpacket packet = readOne(data, at, RecordLines::Values::kViews);
        EXPECT_EQ(packet.code, c.code) << c.codeLine.toStdString();
        EXPECT_TRUE(packet.bBoolean) << c.codeLine.toStdString();
    }
}

TEST(RecordLines, ALastLineWithoutItsEndIsReadWholeOnlyAtTheEnd)
{
    const QByteArray data = "7\r\n2\r\n" + QByteArray(20, 'a') + "<13CHR>";
    for (qsizetype cut = 0; cut <= data.size(); ++cut) {
        qsizetype at = 0;
        BSpacket packet;
        EXPECT_FALSE(
            RecordLines::ReadPacket(data.first(cut), at, false, RecordLines::Values::kViews, packet));
        EXPECT_EQ(at, 0);
    }
    qsizetype at = 0;
    const BSpacket packet = readOne(data, at, RecordLines::Values::kViews);
    EXPECT_EQ(packet.bString, QByteArray(20, 'a') + "\r");
    EXPECT_EQ(at, data.size());
}
