// A record gathered from the pieces its bytes arrive in must be the record the reader of the whole
// data reads, wherever the pieces are cut: inside an escape token, between a CR and the byte after
// it, at a line end, and at the end of the data.
#include "streams/RecordGatherer.h"

#include "streams/RecordLines.h"

#include <gtest/gtest.h>
#include <string>

namespace {

void expectSame(const BSpacket& gathered, const BSpacket& read)
{
    EXPECT_EQ(gathered.code, read.code);
    EXPECT_EQ(gathered.type, read.type);
    EXPECT_EQ(gathered.bBoolean, read.bBoolean);
    EXPECT_EQ(gathered.bByte, read.bByte);
    const QByteArray* gatheredValues[]
        = { &gathered.bString, &gathered.bString2, &gathered.bString3, &gathered.bString4 };
    const QByteArray* readValues[] = { &read.bString, &read.bString2, &read.bString3, &read.bString4 };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(*gatheredValues[i], *readValues[i]) << "value " << i + 1;
        EXPECT_EQ(gatheredValues[i]->isNull(), readValues[i]->isNull()) << "value " << i + 1;
    }
}

// Gathers the record at the front of `data` from pieces of the sizes given, in turn; with atEnd the
// data end there. Returns the bytes taken.
qsizetype gather(QByteArrayView data, const std::vector<qsizetype>& pieces, bool atEnd, BSpacket& packet)
{
    RecordGatherer gatherer;
    gatherer.Begin(data.size());
    qsizetype at = 0;
    size_t next = 0;
    while (!gatherer.Complete() && at < data.size()) {
        const qsizetype size = std::min<qsizetype>(pieces.at(next++ % pieces.size()), data.size() - at);
        const qsizetype taken = gatherer.Take(data.sliced(at, size));
        at += taken;
        if (taken < size) {
            EXPECT_TRUE(gatherer.Complete()) << "bytes left over before the record ended";
            break;
        }
    }
    if (!gatherer.Complete()) {
        EXPECT_TRUE(atEnd) << "the record did not end";
        gatherer.EndOfData();
    }
    EXPECT_TRUE(gatherer.Complete());
    gatherer.TakePacket(packet);
    EXPECT_FALSE(gatherer.Active());
    return at;
}

// Records whose lines hold what makes a line hard to find or to unescape piece by piece.
const QByteArray kRecords[] = {
    "60\r\n3\r\nMap\r\nmap.jpg\r\nab<13CHR>cd<10CHR><12CHR>ef<191CHR>gh<13ESC><12ESC><10ESC>ij\r\n\r\n",
    "4\r\n2\r\nx\ry\rz\r\r\nafter a CR CR LF\r\n",
    "4\r\n2\r\n\r<13CHR>\r<\r\n",
    "4\r\n2\r\n<13CH<13CHR>< <<191CHR<191CHR>\r\n",
    "4\r\n2\r\nlone\nline\nfeeds\r\n",
    "4\r\n2\r\n<\r\n",
    "4\r\n2\r\nends with <13CH\r\n",
    "<49ESC>2\r\n2\r\nescaped code\r\n",
    "  12\r\n 1\r\n-7\r\n",
    "5\r\n0\r\n1\r\n",
    "5\r\n0\r\n<49CHR>\r\n",
    "99\r\n9\r\n",
    "63\r\n3\r\n\r\n\r\n\r\n\r\n",
    "\r\n\r\n\r\n",
};

// A long value: escape tokens, bare CRs and "<" scattered through 20,000 bytes.
QByteArray longRecord()
{
    QByteArray value;
    const char* parts[] = { "<13CHR>", "abc", "\r", "x", "<", "<191CHR>", "\rq", "<10ESC>", "zz" };
    for (int i = 0; value.size() < 20000; ++i)
        value += parts[(i * 7) % 9];
    return "62\r\n3\r\nsound\r\nsound.aiff\r\n" + value + "end\r\n<12CHR>\r\n";
}

} // namespace

TEST(RecordGatherer, AnyCutGivesTheRecordTheWholeDataGives)
{
    std::vector<QByteArray> records(std::begin(kRecords), std::end(kRecords));
    records.push_back(longRecord());
    for (const QByteArray& record : records) {
        SCOPED_TRACE(record.left(60).toStdString());
        // The next record follows: none of its bytes may be taken.
        const QByteArray data = record + "8\r\n2\r\nnext\r\n";
        qsizetype position = 0;
        BSpacket expected;
        ASSERT_TRUE(RecordLines::ReadPacket(data, position, false, RecordLines::Values::kCopies, expected));
        ASSERT_EQ(position, record.size());

        std::vector<std::vector<qsizetype>> cuts
            = { { 1 }, { 2 }, { 3 }, { 7 }, { 8 }, { 9 }, { 4096 }, { data.size() } };
        // Two pieces, cut at every place of a short record (and of the long one's first lines).
        for (qsizetype cut = 1; cut < std::min<qsizetype>(record.size(), 200); ++cut)
            cuts.push_back({ cut, data.size() });
        for (const auto& pieces : cuts) {
            SCOPED_TRACE("pieces of " + std::to_string(pieces.front()));
            BSpacket gathered;
            EXPECT_EQ(gather(data, pieces, false, gathered), record.size());
            expectSame(gathered, expected);
        }
    }
}

TEST(RecordGatherer, AtTheEndOfTheDataTheLineEndsWhereTheBytesDo)
{
    // Records cut short by the end of the data: the unfinished line ends there (a CR at the very
    // end is its own), and the lines still missing are empty.
    const QByteArray cases[] = {
        "0\r\n2\r\nAAAAAAAA",
        "0",
        "7\r\n",
        "7\r\n2",
        "7\r\n2\r\n",
        "7\r\n2\r\nvalue ends with a CR\r",
        "7\r\n2\r\nan unfinished token <13CH",
        "7\r\n3\r\nfirst\r\nsecond<10",
        "7\r\n1\r\n4",
        "\r",
    };
    for (const QByteArray& data : cases) {
        SCOPED_TRACE(data.toStdString());
        qsizetype position = 0;
        BSpacket expected;
        ASSERT_TRUE(RecordLines::ReadPacket(data, position, true, RecordLines::Values::kCopies, expected));
        for (const qsizetype piece : { qsizetype(1), qsizetype(3), data.size() }) {
            BSpacket gathered;
            EXPECT_EQ(gather(data, { piece }, true, gathered), data.size());
            expectSame(gathered, expected);
        }
    }
}
