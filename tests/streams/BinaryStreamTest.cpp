/*
 * Pins down the binary record format byte by byte and the behaviour of the stream class that reads
 * and writes it. Most tests put a SmartBS over a memory buffer, write or hand-build records, go
 * back to position 0 and compare what is read. Others set the cipher flag, damage the lengths, cut
 * the data short, or use a file or a failing device. The last tests cover the writers that name a
 * field when its value does not fit, and the defaults of a fresh record.
 */
#include "platform/RuntimeException.h"
#include "streams/BoxedArrays.h"
#include "streams/Encryption.h"
#include "streams/LongStrings.h"
#include "streams/RecordValueException.h"
#include "streams/RecordWriting.h"
#include "streams/SmartBS.h"
#include "streams/SmartReadBuffer.h"
#include "streams/SmartWriteBuffer.h"
#include "support/FailingDevice.h"
#include "support/RecordBuilders.h"

#include <QBuffer>
#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

using namespace records;

namespace {

// QBuffer ignores setData while it is open, so the data goes in first. The position starts at 0,
// which means that writing to a buffer with initial data overwrites it unless the caller seeks to
// its end.
std::shared_ptr<QBuffer> memoryStream(const QByteArray& initial = QByteArray())
{
    auto buffer = std::make_shared<QBuffer>();
    buffer->setData(initial);
    buffer->open(QIODevice::ReadWrite);
    return buffer;
}

// A sequential stream (no size known ahead), like a pipe.
class SequentialDevice : public QIODevice
{
public:
    explicit SequentialDevice(const QByteArray& data)
        : myData(data)
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    // QIODevice may have read ahead into its own buffer, so its count is added to the bytes not
    // yet handed out.
    qint64 bytesAvailable() const override { return myData.size() - myAt + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 n = qMin(maxSize, myData.size() - myAt);
        // For a sequential device, -1 says that no more data will come, while 0 would mean none
        // for the moment.
        if (n <= 0)
            return -1;
        memcpy(data, myData.constData() + myAt, static_cast<size_t>(n));
        myAt += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray myData;
    qint64 myAt = 0;
};

// Gives the stored form of one record by itself, from a fresh stream, so that it can be compared
// with bytes built by hand.
QByteArray written(const BSpacket& packet, bool encrypted = false)
{
    auto buffer = memoryStream();
    SmartBS bs;
    bs.setBS(buffer);
    bs.isEncrypted(encrypted);
    bs.writePacket(packet);
    return buffer->data();
}

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// Builds the eight-byte length that stands before a long string, highest byte first, independently
// of the code under test. For 2.0 the first shift of 56 gives 40 and the other bytes are 00.
QByteArray doubleBytes(double value)
{
    QByteArray bytes(8, '\0');
    const auto bits = std::bit_cast<quint64>(value);
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<char>(bits >> (56 - 8 * i));
    return bytes;
}

// The 256 bytes are one more than a short string can hold, so callers that need a short one cut it
// to 255.
QByteArray allBytes()
{
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes.append(static_cast<char>(b));
    return bytes;
}

// A record is a code of four bytes, highest first, a type byte, and then what the type calls for:
// one byte for types 0 and 1, a short string for 2, two short and twenty long strings for 3. The
// other types tried here, 5 and -1, carry nothing more.
TEST(BinaryStream, SmallRecordsHaveTheseExactBytes)
{
    // The eighteen long strings after the fourth text are written empty, each as a length of 0.0,
    // which is eight zero bytes.
    const QByteArray empty18(18 * 8, '\0');
    const struct
    {
        BSpacket packet;
        QByteArray bytes;
    } cases[] = {
        { BSpacket(),
            hex("ffffffff"
                "00"
                "00") }, // a new record: code -1, type 0, false
        { Flag(1, true),
            hex("00000001"
                "00"
                "01") },
        { Byte(0x01020304, 200),
            hex("01020304"
                "01"
                "c8") },
        { Byte(2, -1),
            hex("00000002"
                "01"
                "ff") },
        { Str(3, "hi"),
            hex("00000003"
                "02"
                "02"
                "6869") },
        { Str(4, QByteArray()),
            hex("00000004"
                "02"
                "00") },
        { Four(5, "", "", "", ""),
            hex("00000005"
                "03"
                "00"
                "00")
                + QByteArray(20 * 8, '\0') },
        { Four(6, "a", "b", "cd", "e"),
            hex("00000006"
                "03"
                "0161"
                "0162")
                + doubleBytes(2) + "cd" + doubleBytes(1) + "e" + empty18 },
        { BSpacket(7, 5),
            hex("00000007"
                "05") },
        { BSpacket(8, -1),
            hex("00000008"
                "ff") },
    };
    for (const auto& c : cases)
        EXPECT_EQ(written(c.packet).toHex(), c.bytes.toHex()) << c.packet.code;
    // 4 for the code, 1 for the type, 2 for the empty short strings and 20 times 8 for the long
    // lengths make 167.
    EXPECT_EQ(written(Four(5, "", "", "", "")).size(), 167);
    EXPECT_EQ(doubleBytes(2).toHex(), QByteArray("4000000000000000")); // big-endian IEEE double
}

TEST(BinaryStream, EveryShapeRoundTrips)
{
    const QByteArray shortPayload = allBytes().left(255);
    // Far beyond the 255 bytes of a short string, so it can travel only as a long one.
    const QByteArray longPayload = allBytes().repeated(4096); // 1 MiB of every byte value
    // What is read may differ from what was written. 200 is c8, which as a signed byte is 200 -
    // 256 = -56; 1000 is 3e8, whose low byte e8 gives 232 - 256 = -24. Type 259 is 103 in
    // hexadecimal, so 03 is stored and the record comes back as one with four empty strings.
    const struct
    {
        BSpacket written;
        BSpacket expected;
    } cases[] = {
        { BSpacket(), BSpacket() }, { Flag(1, true), Flag(1, true) }, { Flag(1, false), Flag(1, false) },
        { Byte(2, 127), Byte(2, 127) }, { Byte(2, -128), Byte(2, -128) },
        { Byte(2, 200), Byte(2, -56) }, // a signed byte
        { Byte(2, 1000), Byte(2, -24) }, // its low 8 bits
        { Str(3, shortPayload), Str(3, shortPayload) },
        { Str(3, QStringLiteral("Prüfung ¿Qué? 日本").toUtf8()),
            Str(3, QStringLiteral("Prüfung ¿Qué? 日本").toUtf8()) },
        // The third and fourth strings stay apart only for these codes...
        { Four(203, "a", "b", "c", "d"), Four(203, "a", "b", "c", "d") },
        { Four(174, "a", "b", "c", "d"), Four(174, "a", "b", "c", "d") },
        { Four(167, "a", "b", "c", "d"), Four(167, "a", "b", "c", "d") },
        { Four(63, "a", "b", "c", "d"), Four(63, "a", "b", "c", "d") },
        // ...for every other one the fourth reads back as the end of the third.
        { Four(100, "a", "b", "c", "d"), Four(100, "a", "b", "cd", "") },
        { Four(163, "movie.mov", shortPayload, longPayload, "\xc2\xbf"),
            Four(163, "movie.mov", shortPayload, longPayload + "\xc2\xbf", "") },
        { Four(165, "", "", longPayload, ""), Four(165, "", "", longPayload, "") },
        { BSpacket(9, 5), BSpacket(9, 5) }, { BSpacket(10, -7), BSpacket(10, -7) },
        { BSpacket(11, 259), Four(11, "", "", "", "") }, // stored as its low byte, 3
    };
    auto buffer = memoryStream();
    SmartBS bs;
    ASSERT_TRUE(bs.setBS(buffer));
    // All records share one stream, so one that wrote or read a byte too many would throw off
    // those after it as well.
    for (const auto& c : cases)
        bs.writePacket(c.written);
    bs.setPosition(0);
    for (const auto& c : cases) {
        ASSERT_FALSE(bs.eof());
        const BSpacket p = bs.readPacket();
        const BSpacket& e = c.expected;
        EXPECT_EQ(p.code, e.code);
        EXPECT_EQ(p.type, e.type == 259 ? 3 : e.type) << e.code;
        EXPECT_EQ(p.bBoolean, e.bBoolean) << e.code;
        EXPECT_EQ(p.bByte, e.bByte) << e.code;
        EXPECT_EQ(p.bString, e.bString) << e.code;
        EXPECT_EQ(p.bString2, e.bString2) << e.code;
        EXPECT_EQ(p.bString3, e.bString3) << e.code;
        EXPECT_EQ(p.bString4, e.bString4) << e.code;
    }
    // The last record must end exactly where the stream does.
    EXPECT_TRUE(bs.eof());
}

// A file from another program may hold text in the long strings after the fourth; the reader
// appends each, in order, to the fourth string for the codes that keep it and to the third for
// every other code. Boolean bytes other than 0 and 1 read as true.
TEST(BinaryStream, ReadsWhatOtherWritersPutInTheTrailingStringsAndBooleanBytes)
{
    auto longString
        = [](const QByteArray& text) { return doubleBytes(static_cast<double>(text.size())) + text; };
    QByteArray trailing;
    // The first of the eighteen is "e", the last "z" and the sixteen between are empty. Joined to
    // "d" this reads "dez", which shows that both ends of the run are kept and in order.
    for (int item = 7; item <= 24; ++item) // the eighteen long strings after the fourth text
        trailing += longString(item == 7 ? "e" : item == 24 ? "z" : "");
    const struct
    {
        int32_t code;
        bool encrypted; // the cipher flag of the stream; codes 163 to 167 are plain under it
        QByteArray third;
        QByteArray fourth;
    } cases[] = {
        { 203, false, "c", "dez" },
        { 174, false, "c", "dez" },
        { 167, false, "c", "dez" },
        { 63, false, "c", "dez" },
        { 100, false, "cdez", "" },
        { 163, false, "cdez", "" },
        { 64, false, "cdez", "" },
        { 165, true, "cdez", "" },
        { 167, true, "c", "dez" },
    };
    for (const auto& c : cases) {
        // The codes used here are below 65536, so the two high bytes stay 0; 203 is stored as 00
        // 00 00 cb.
        QByteArray code(4, '\0');
        code[2] = static_cast<char>(c.code >> 8);
        code[3] = static_cast<char>(c.code);
        const QByteArray data = code
            + hex("03"
                  "0161"
                  "0162")
            + longString("c") + longString("d") + trailing;
        // The four text characters are c, d, e and z, which makes 173 bytes. The count guards the
        // hand-built record itself before anything is read from it.
        ASSERT_EQ(data.size(), 4 + 1 + 2 + 2 + 20 * 8 + 4); // two short and twenty long strings
        SmartBS bs;
        bs.setBS(memoryStream(data));
        bs.isEncrypted(c.encrypted);
        const BSpacket p = bs.readPacket();
        EXPECT_EQ(p.bString, QByteArray("a")) << c.code;
        EXPECT_EQ(p.bString2, QByteArray("b")) << c.code;
        EXPECT_EQ(p.bString3, c.third) << c.code;
        EXPECT_EQ(p.bString4, c.fourth) << c.code;
        // Being at the end without having read past it shows that exactly twenty long strings were
        // consumed.
        EXPECT_TRUE(bs.eof()) << c.code;
        EXPECT_FALSE(bs.readPastEnd()) << c.code;
    }

    const struct
    {
        const char* byte;
        bool value;
    } booleans[] = { { "00", false }, { "01", true }, { "02", true }, { "80", true }, { "ff", true } };
    for (const auto& b : booleans) {
        SmartBS bs;
        bs.setBS(memoryStream(hex("00000009"
                                  "00")
            + hex(b.byte)));
        EXPECT_EQ(bs.readPacket().bBoolean, b.value) << b.byte;
    }
}

// The codes sit on both sides of the plain range: 162 and 168 are enciphered, while 163, 165 and
// 167 are stored as they are. 0 and -1 cover codes far from it.
TEST(BinaryStream, CipherSkipsTheCodesOfAttachmentData)
{
    const QByteArray secret("secret");
    const QByteArray enciphered = Encryption::Encrypt(secret);
    ASSERT_FALSE(enciphered.isEmpty());
    const struct
    {
        int32_t code;
        bool enciphered;
    } cases[] = { { 0, true }, { 162, true }, { 163, false }, { 165, false }, { 167, false }, { 168, true },
        { -1, true } };
    for (const auto& c : cases) {
        const QByteArray stored = c.enciphered ? enciphered : secret;
        QByteArray expected = hex("00000000"
                                  "02");
        expected[0] = static_cast<char>(c.code >> 24);
        expected[1] = static_cast<char>(c.code >> 16);
        expected[2] = static_cast<char>(c.code >> 8);
        expected[3] = static_cast<char>(c.code);
        // The length byte counts the text as stored, so for an enciphered string it is the longer
        // enciphered length.
        expected.append(static_cast<char>(stored.size()));
        expected.append(stored);
        EXPECT_EQ(written(Str(c.code, secret), true).toHex(), expected.toHex()) << c.code;
    }
    // The flag is on again for the record after a plain one, and everything reads back.
    auto buffer = memoryStream();
    SmartBS bs;
    bs.setBS(buffer);
    bs.isEncrypted(true);
    bs.writePString("marker");
    bs.writePacket(Str(165, secret));
    bs.writePacket(Str(168, secret));
    bs.writePacket(Str(169, QByteArray()));
    bs.writePacket(Four(100, "a", "b", "c", "d"));
    bs.writePacket(Four(164, "a", "b", "c", "d"));
    EXPECT_TRUE(bs.isEncrypted());
    const QByteArray bytes = buffer->data();
    EXPECT_TRUE(bytes.contains(QByteArray("\x06secret", 7)));
    // Record 165 is plain and the other strings hold different texts, so the enciphered "secret"
    // can come only from record 168. This relies on Encrypt giving the same result for the same
    // text.
    EXPECT_EQ(bytes.count(enciphered), 1);
    EXPECT_TRUE(bytes.contains(hex("000000a9"
                                   "02"
                                   "00"))); // an empty string is one length byte 0
    bs.setPosition(0);
    EXPECT_EQ(bs.readPString(), QByteArray("marker"));
    EXPECT_EQ(bs.readPacket().bString, secret);
    EXPECT_EQ(bs.readPacket().bString, secret);
    EXPECT_EQ(bs.readPacket().bString, QByteArray());
    // Code 100 does not keep the fourth string apart, so "d" is already at the end of the third
    // and joining three strings gives the whole text.
    const BSpacket four = bs.readPacket();
    EXPECT_EQ(four.bString + four.bString2 + four.bString3, QByteArray("abcd"));
    const BSpacket plainFour = bs.readPacket();
    EXPECT_EQ(plainFour.bString3, QByteArray("cd"));
    EXPECT_TRUE(bs.eof());
    // Read without the cipher, the enciphered record shows its hexadecimal text.
    bs.isEncrypted(false);
    // The position goes back to 0 because the flag affects only how the bytes are read, not the
    // bytes already stored.
    bs.setPosition(0);
    EXPECT_EQ(bs.readPString(), Encryption::Encrypt(QByteArray("marker")));
}

// The limit of 255 applies to the text as stored. With the cipher on, the longest text that fits
// is therefore much shorter than 255 bytes.
TEST(BinaryStream, AShortStringThatDoesNotFitIsRefusedAndNothingIsWritten)
{
    // 93 bytes encipher to 248 characters, 94 bytes to 256.
    const struct
    {
        QByteArray text;
        bool encrypted;
        bool fits;
    } cases[] = {
        { QByteArray(255, 'x'), false, true },
        { QByteArray(256, 'x'), false, false },
        { QByteArray(93, 'x'), true, true },
        { QByteArray(94, 'x'), true, false },
    };
    for (const auto& c : cases) {
        // The same text goes out in three ways: as a bare string, as a record's string, and as the
        // second string of a record with four. In the last, "ok" comes before the text that is
        // refused, so a writer that checked its strings one by one while writing would leave a
        // partial record behind.
        const struct
        {
            std::function<void(SmartBS&)> write;
            std::function<QByteArray(SmartBS&)> readBack;
        } shapes[] = {
            { [&](SmartBS& bs) { bs.writePString(c.text); }, [](SmartBS& bs) { return bs.readPString(); } },
            { [&](SmartBS& bs) { bs.writePacket(Str(1, c.text)); },
                [](SmartBS& bs) { return bs.readPacket().bString; } },
            { [&](SmartBS& bs) { bs.writePacket(Four(2, "ok", c.text, "long strings", "take anything")); },
                [](SmartBS& bs) { return bs.readPacket().bString2; } },
        };
        for (const auto& shape : shapes) {
            auto buffer = memoryStream("existing");
            // Writing starts after the eight bytes already there, so a refused write can be seen
            // to change neither them nor the position.
            buffer->seek(8);
            SmartBS bs;
            bs.setBS(buffer);
            bs.isEncrypted(c.encrypted);
            if (c.fits) {
                shape.write(bs);
                bs.setPosition(8);
                EXPECT_EQ(shape.readBack(bs), c.text);
                EXPECT_TRUE(bs.eof());
                continue;
            }
            try {
                shape.write(bs);
                // Reached only if the write did not throw; without it, an accepted text would pass
                // unnoticed.
                ADD_FAILURE() << c.text.size() << " bytes accepted";
            } catch (const RuntimeException& e) {
                EXPECT_TRUE(e.Message().contains(QStringLiteral("255"))) << e.Message().toStdString();
            }
            // Refusal has to come before the first byte: code, type and earlier strings must not
            // be in the stream either.
            EXPECT_EQ(buffer->data(), QByteArray("existing"));
            EXPECT_EQ(bs.getPosition(), 8);
        }
    }
}

// The length is a floating-point number read from the data, so it can be something that is no
// count at all. It must be refused before memory is set aside for it.
TEST(BinaryStream, DamagedLongStringLengthsAreRefusedBeforeAllocating)
{
    const QByteArray head = hex("00000064"
                                "03"
                                "00"
                                "00"); // code 100, two empty short strings
    const struct
    {
        const char* name;
        // Begins at the length of the third string. The 200 zero bytes after a bad length would be
        // enough for the other nineteen lengths, which take 152, so a stream that is merely too
        // short does not explain the refusal of the first cases.
        QByteArray lengthAndAfter;
    } cases[] = {
        { "not a number", doubleBytes(std::nan("")) + QByteArray(200, '\0') },
        { "negative", doubleBytes(-1) + QByteArray(200, '\0') },
        { "fraction", doubleBytes(1.5) + QByteArray(200, '\0') },
        { "infinite", doubleBytes(std::numeric_limits<double>::infinity()) + QByteArray(200, '\0') },
        { "huge", doubleBytes(1e300) + QByteArray(200, '\0') },
        { "above the limit",
            doubleBytes(static_cast<double>(General::kMaxLongStringBytes + 1)) + QByteArray(200, '\0') },
        { "past the end", doubleBytes(1000) + QByteArray(200, '\0') },
        { "later string past the end",
            doubleBytes(0) + doubleBytes(0) + doubleBytes(300) + QByteArray(100, 'x') },
    };
    for (const auto& c : cases) {
        // A sequential device does not know its size ahead, so a length past the end has to be
        // noticed in another way than by comparing it with the size.
        for (const bool sequential : { false, true }) {
            const QByteArray data = head + c.lengthAndAfter;
            std::shared_ptr<QIODevice> device;
            if (sequential)
                device = std::make_shared<SequentialDevice>(data);
            else
                device = memoryStream(data);
            SmartBS bs;
            bs.setBS(device);
            EXPECT_THROW(bs.readPacket(), UnsupportedFormatException)
                << c.name << (sequential ? " (sequential)" : "");
        }
    }
    // A length that exactly reaches the end is fine.
    auto buffer = memoryStream(head + doubleBytes(3) + "abc");
    SmartBS bs;
    bs.setBS(buffer);
    EXPECT_EQ(bs.readPacket().bString3, QByteArray("abc")); // the rest ends at the stream's end
}

TEST(BinaryStream, ReadingAtTheEndGivesAZeroRecord)
{
    auto buffer = memoryStream();
    SmartBS bs;
    bs.setBS(buffer);
    bs.writePString("QuizMarker");
    bs.setPosition(0);
    EXPECT_EQ(bs.readPString(), QByteArray("QuizMarker"));
    // Standing at the end and having tried to read beyond it are two different states: eof() is
    // true here while readPastEnd() is still false.
    EXPECT_TRUE(bs.eof());
    EXPECT_FALSE(bs.readPastEnd());
    // A file that holds its marker and no record hands its reader one record read at the end.
    const BSpacket atEnd = bs.readPacket();
    // A record read at the end has code 0, unlike a newly made one, whose code is -1.
    EXPECT_EQ(atEnd.code, 0);
    EXPECT_EQ(atEnd.type, 0);
    EXPECT_FALSE(atEnd.bBoolean);
    EXPECT_EQ(bs.readPString(), QByteArray());
    EXPECT_TRUE(bs.eof());
    // ...and remembers that it ran into the end, until the stream is positioned again.
    EXPECT_TRUE(bs.readPastEnd());
    bs.setPosition(0);
    EXPECT_FALSE(bs.readPastEnd());

    // A short string cut by the end gives what is there, and says so.
    auto cut = memoryStream(hex("00000001"
                                "02"
                                "05"
                                "6869"));
    bs.setBS(cut);
    EXPECT_EQ(bs.readPacket().bString, QByteArray("hi"));
    EXPECT_TRUE(bs.eof());
    EXPECT_TRUE(bs.readPastEnd());
    // Giving the object another stream clears the mark that the cut record left.
    bs.setBS(memoryStream(written(Str(1, "hi")) + written(Four(2, "a", "b", "c", "d"))));
    EXPECT_FALSE(bs.readPastEnd());
    bs.readPacket();
    bs.readPacket();
    EXPECT_TRUE(bs.eof());
    EXPECT_FALSE(bs.readPastEnd()); // whole records end exactly at the end
}

// Without a stream each operation throws instead of doing nothing, even eof() and close(). The
// cipher flag is the exception: it belongs to the object and can be set before a stream is given.
TEST(BinaryStream, OperationsNeedAStream)
{
    SmartBS bs;
    EXPECT_FALSE(bs.setBS(nullptr));
    bs.isEncrypted(true);
    EXPECT_TRUE(bs.isEncrypted());
    const std::function<void()> operations[] = {
        [&] { bs.readPacket(); },
        [&] { bs.writePacket(BSpacket()); },
        [&] { bs.writePString("x"); },
        [&] { bs.readPString(); },
        [&] { bs.eof(); },
        [&] { bs.close(); },
        [&] { bs.getPosition(); },
        [&] { bs.getLength(); },
        [&] { bs.setPosition(0); },
        [&] { bs.setLength(0); },
    };
    for (const auto& operation : operations)
        EXPECT_THROW(operation(), NilObjectException);
}

TEST(BinaryStream, PositionLengthAndTruncationOnAFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto file = std::make_shared<QFile>(dir.filePath(QStringLiteral("records.bin")));
    ASSERT_TRUE(file->open(QIODevice::ReadWrite));
    SmartBS bs;
    ASSERT_TRUE(bs.setBS(file));
    bs.writePacket(Flag(1, true));
    // A boolean record takes 4 + 1 + 1 = 6 bytes, and the record with four empty strings adds 167.
    EXPECT_EQ(bs.getPosition(), 6);
    bs.writePacket(Four(2, "", "", "", ""));
    EXPECT_EQ(bs.getPosition(), 6 + 167);
    EXPECT_EQ(bs.getLength(), 6 + 167);
    // Writing an existing file anew starts by cutting it to nothing.
    bs.setLength(0);
    EXPECT_EQ(bs.getLength(), 0);
    EXPECT_EQ(bs.getPosition(), 0);
    bs.writePacket(Byte(3, -2));
    bs.setPosition(0);
    EXPECT_EQ(bs.readPacket().bByte, -2);
    EXPECT_TRUE(bs.eof());
    // A negative position is refused with an exception, not taken as 0.
    EXPECT_THROW(bs.setPosition(-1), RuntimeException);
    // Closing reaches the file itself, so its contents are complete when the second QFile opens it
    // below.
    bs.close();
    EXPECT_FALSE(file->isOpen());

    QFile check(dir.filePath(QStringLiteral("records.bin")));
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    // The bytes are those of the last record alone, 00000003, 01 and fe for -2, so nothing of the
    // two earlier records is left.
    EXPECT_EQ(check.readAll().toHex(),
        QByteArray("000000030"
                   "1fe"));

    // A memory stream can be cut too.
    auto buffer = memoryStream("0123456789");
    // The position lies beyond the new end, so cutting to 4 bytes has to pull it back from 8 to 4.
    buffer->seek(8);
    bs.setBS(buffer);
    bs.setLength(4);
    EXPECT_EQ(buffer->data(), QByteArray("0123"));
    EXPECT_EQ(bs.getPosition(), 4);
}

// A failed write must surface as an exception and not pass as a shorter file.
TEST(BinaryStream, AStreamThatFailsToWriteIsReported)
{
    SmartBS bs;
    bs.setBS(std::make_shared<FailingDevice>(10));
    bs.writePacket(Flag(1, true)); // 6 bytes fit
    // The second record would bring the total to 12 bytes, more than the 10 the device was made
    // with.
    EXPECT_THROW(bs.writePacket(Flag(2, true)), RuntimeException);
    auto failing = std::make_shared<FailingDevice>(0);
    EXPECT_THROW(General::WriteSuperPString(*failing, "x", false), RuntimeException);
}

// The long string functions also work on a bare device, without a SmartBS. Strings stand one after
// another, so they have to be read in the order written and with the same last argument.
TEST(BinaryStream, LongStringsOnAPlainByteStream)
{
    auto buffer = memoryStream();
    General::WriteSuperPString(*buffer, QByteArray(), false);
    General::WriteSuperPString(*buffer, allBytes(), false);
    General::WriteSuperPString(*buffer, QStringLiteral("Bewertung: gut ✓").toUtf8(), true);
    EXPECT_EQ(buffer->data().left(8), QByteArray(8, '\0'));
    // The second string starts right after the eight bytes of the empty one, and its length of 256
    // is stored as the double 256.0.
    EXPECT_EQ(buffer->data().mid(8, 8).toHex(), QByteArray("4070000000000000")); // 256.0
    buffer->seek(0);
    EXPECT_EQ(General::ReadSuperPString(*buffer, false), QByteArray());
    EXPECT_EQ(General::ReadSuperPString(*buffer, false), allBytes());
    EXPECT_EQ(General::ReadSuperPString(*buffer, true), QStringLiteral("Bewertung: gut ✓").toUtf8());
    EXPECT_TRUE(buffer->atEnd());
    EXPECT_EQ(General::ReadSuperPString(*buffer, false), QByteArray()); // at the end: empty
}

// The record writers refuse in a file what its binary form cannot hold, naming the field; the
// line form of the network takes any number, and a byte copy of a number kept whole elsewhere
// keeps its low byte in a file as it always did.
TEST(RecordWriters, AFileRefusesByteValuesItCannotHoldAndTheLineFormTakesThem)
{
    // 127 and -128 are the ends of a signed byte, 128 and -129 the first values beyond them, and
    // 180 would fit an unsigned byte but not a signed one.
    const struct
    {
        int32_t value;
        bool fits;
    } cases[] = { { 127, true }, { -128, true }, { 128, false }, { -129, false }, { 180, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        auto buffer = memoryStream();
        SmartBS bs;
        bs.setBS(buffer);
        if (c.fits) {
            // The writer takes the field's name just for its message; the name is not stored with
            // the record.
            RecordWriting::WriteByte(bs, 2, c.value, QStringLiteral("Quiz.timeLimit"));
            bs.setPosition(0);
            EXPECT_EQ(bs.readPacket().bByte, c.value);
        } else {
            try {
                RecordWriting::WriteByte(bs, 2, c.value, QStringLiteral("Quiz.timeLimit"));
                ADD_FAILURE() << "accepted";
            } catch (const RecordValueException& e) {
                EXPECT_EQ(e.Message(),
                    QStringLiteral("Quiz.timeLimit (record 2, byte) holds %1; the file keeps it in one byte, "
                                   "which holds -128 to 127.")
                        .arg(c.value));
            }
            // Refused before anything is written, so the copy below becomes the first record in
            // the buffer.
            EXPECT_TRUE(buffer->data().isEmpty());
            // Unlike WriteByte, the copy takes the low byte without complaint: 180 is stored as b4
            // and reads back as 180 - 256 = -76, and -129 reads back as 127.
            RecordWriting::WriteByteCopy(bs, 210, c.value);
            bs.setPosition(0);
            EXPECT_EQ(bs.readPacket().bByte, static_cast<int8_t>(c.value));
        }

        // The same call with a line buffer in place of the file stream must accept every value and
        // give it back whole, so 180 stays 180.
        SmartWriteBuffer lines;
        RecordWriting::WriteByte(lines, 2, c.value, QStringLiteral("Quiz.timeLimit"));
        SmartReadBuffer back;
        back.SetBinaryData(lines.GetBinaryData(true));
        EXPECT_EQ(back.readPacket().bByte, c.value);
    }
}

// The two names given to WritePacket belong to the record's first and second string. The second is
// one byte too long, so the message must carry the second name. Code 164 is not touched by the
// cipher, and the flag is off here anyway, so the stored size equals the text's 256 bytes.
TEST(RecordWriters, ARefusedShortStringNamesItsField)
{
    auto buffer = memoryStream();
    SmartBS bs;
    bs.setBS(buffer);
    BSpacket attachment(164, BSpacket::kFourStrings);
    attachment.bString = "name";
    attachment.bString2 = QByteArray(256, 'n');
    try {
        RecordWriting::WritePacket(
            bs, attachment, QStringLiteral("resource.name"), QStringLiteral("resource.originalName"));
        ADD_FAILURE() << "accepted";
    } catch (const RecordValueException& e) {
        EXPECT_EQ(e.Message(),
            QStringLiteral(
                "resource.originalName (record 164, second string) holds a text of 256 bytes as stored; a "
                "short string of the file holds at most 255 bytes."));
    }
    // Written straight to the stream there is no field name to report, so the message falls back
    // on the string's place and the record's code.
    try {
        bs.writePacket(Str(9, QByteArray(300, 's')));
        ADD_FAILURE() << "accepted";
    } catch (const RecordValueException& e) {
        EXPECT_EQ(e.Message(),
            QStringLiteral(
                "the first string of record 9 holds a text of 300 bytes as stored; a short string of the "
                "file holds at most 255 bytes."));
    }
    // Neither of the two refusals may have left a code or type byte behind.
    EXPECT_TRUE(buffer->data().isEmpty());
}

TEST(TaggedRecord, DefaultsAndBoxes)
{
    // Code -1 marks a record that was given no code, and it is also what gets stored if such a
    // record is written.
    const BSpacket fresh;
    EXPECT_EQ(fresh.code, -1);
    EXPECT_EQ(fresh.type, 0);
    EXPECT_EQ(fresh.bByte, 0);
    EXPECT_FALSE(fresh.bBoolean);
    EXPECT_TRUE(fresh.bString.isEmpty() && fresh.bString2.isEmpty() && fresh.bString3.isEmpty()
        && fresh.bString4.isEmpty());
    const BSpacket made(7, 3);
    EXPECT_EQ(made.code, 7);
    EXPECT_EQ(made.type, 3);
    EXPECT_TRUE(integerArray().integers.isEmpty());
    EXPECT_TRUE(studentArray().theStudents.isEmpty());
}

} // namespace
