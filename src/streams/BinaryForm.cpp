/*
 * Turns single numbers, flags and short strings into bytes and back. The Append functions add to
 * the end of the caller's array; the Read functions take from the device's current position and
 * move it on, so items must be read in the order and widths they were written in. The fixed-size
 * reads share readExactly, which gives a whole item or zeros, while ReadBytes and ReadPString keep
 * whatever bytes arrived.
 */
#include "streams/BinaryForm.h"

#include "platform/RuntimeException.h"

#include <QIODevice>
#include <QtEndian>
#include <bit>
#include <cstring>

namespace BinaryForm {

namespace {

void markCutShort(bool* cutShort)
{
    if (cutShort != nullptr)
        *cutShort = true;
}

// Reads exactly size bytes into buffer; when the stream ends first the buffer is zeroed and
// cutShort (if given) set.
void readExactly(QIODevice& stream, char* buffer, qint64 size, bool* cutShort)
{
    // A device may return fewer bytes than asked for, so reading goes on until the item is whole.
    // Both 0 (nothing there) and -1 (an error) end it as cut short.
    qint64 got = 0;
    while (got < size) {
        const qint64 n = stream.read(buffer + got, size - got);
        if (n <= 0)
            break;
        got += n;
    }
    if (got == size)
        return;
    // Bytes of a partial item are dropped, though the stream has moved past them: an Int32 of
    // which 3 bytes arrived reads as 0, not as a number made of those 3.
    std::memset(buffer, 0, static_cast<size_t>(size));
    markCutShort(cutShort);
}

} // namespace

void AppendInt32(QByteArray& out, int32_t value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

void AppendInt8(QByteArray& out, int32_t value)
{
    // Values that differ only above bit 7 are stored alike: 200 and -56 both become the byte C8,
    // which ReadInt8 returns as -56.
    out.append(static_cast<char>(static_cast<uint8_t>(value & 0xFF)));
}

void AppendBoolean(QByteArray& out, bool value)
{
    out.append(value ? '\x01' : '\x00');
}

void AppendDouble(QByteArray& out, double value)
{
    char bytes[8];
    // The bit pattern itself is stored, not a converted number, so 1.0 begins with the bytes 3F F0
    // and a negative zero keeps its sign.
    qToBigEndian(std::bit_cast<quint64>(value), bytes);
    out.append(bytes, 8);
}

void AppendPString(QByteArray& out, const QByteArray& bytes, const char* what)
{
    if (bytes.size() > kMaxPStringBytes) {
        throw RuntimeException(QStringLiteral("%1 is %2 bytes long; a short string holds at most %3.")
                                   .arg(QString::fromUtf8(what))
                                   .arg(bytes.size())
                                   .arg(kMaxPStringBytes));
    }
    out.append(static_cast<char>(static_cast<uint8_t>(bytes.size())));
    out.append(bytes);
}

int32_t ReadInt32(QIODevice& stream, bool* cutShort)
{
    char bytes[4];
    readExactly(stream, bytes, 4, cutShort);
    return qFromBigEndian<qint32>(bytes);
}

int32_t ReadInt8(QIODevice& stream, bool* cutShort)
{
    char byte = 0;
    readExactly(stream, &byte, 1, cutShort);
    return static_cast<int8_t>(byte);
}

bool ReadBoolean(QIODevice& stream, bool* cutShort)
{
    char byte = 0;
    readExactly(stream, &byte, 1, cutShort);
    return byte != 0;
}

double ReadDouble(QIODevice& stream, bool* cutShort)
{
    char bytes[8];
    readExactly(stream, bytes, 8, cutShort);
    return std::bit_cast<double>(qFromBigEndian<quint64>(bytes));
}

QByteArray ReadBytes(QIODevice& stream, qint64 count, bool* cutShort)
{
    // Read in steps, so that a count larger than what a sequential stream holds never sets
    // aside more memory than the bytes that actually arrive.
    constexpr qint64 kStep = qint64(1) << 20;
    QByteArray bytes;
    while (bytes.size() < count) {
        const qint64 want = qMin(kStep, count - bytes.size());
        const qsizetype at = bytes.size();
        // The array grows by at most one step before each read and is cut back to what arrived, so
        // no unfilled bytes remain at its end. A count of 0 or less never enters the loop.
        bytes.resize(at + want);
        const qint64 n = stream.read(bytes.data() + at, want);
        if (n <= 0) {
            bytes.truncate(at);
            markCutShort(cutShort);
            break;
        }
        bytes.truncate(at + n);
    }
    return bytes;
}

QByteArray ReadPString(QIODevice& stream, bool* cutShort)
{
    char length = 0;
    if (stream.read(&length, 1) != 1) {
        markCutShort(cutShort);
        return QByteArray();
    }
    // The length must pass through uint8_t: where char is signed, a length byte of 200 would
    // otherwise become -56 and the string would read as empty.
    return ReadBytes(stream, static_cast<uint8_t>(length), cutShort);
}

} // namespace BinaryForm
