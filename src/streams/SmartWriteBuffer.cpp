/*
 * Collects records as escaped lines in one growing block. Records and single strings both pass
 * through writeLine to appendLine, the one place that stores bytes and advances dataLocation. The
 * size of myData is the room set aside, while dataLocation is the number of bytes in use, so
 * lengths and results must come from the latter. Reading operations throw.
 */
#include "streams/SmartWriteBuffer.h"

#include "platform/RuntimeException.h"
#include "streams/GZip.h"
#include "streams/LineEscaping.h"

#include <algorithm>
#include <cstring>

namespace {

// The results upload compresses at the level the peers expect.
constexpr int32_t kUploadCompressionLevel = 1;

} // namespace

SmartWriteBuffer::SmartWriteBuffer()
    : SmartWriteBuffer(kInitialSize)
{ }

// The block is left uninitialized, so bytes from dataLocation on have no meaning. The minimum of
// 64 also covers a size of 0 or less, from which doubling would never reach the needed room.
SmartWriteBuffer::SmartWriteBuffer(qsizetype initialSize)
    : myData(std::max<qsizetype>(initialSize, 64), Qt::Uninitialized)
{ }

bool SmartWriteBuffer::eof()
{
    throw RuntimeException(QStringLiteral("SmartWriteBuffer does not implement EOF."));
}

BSpacket SmartWriteBuffer::readPacket()
{
    throw RuntimeException(QStringLiteral("SmartWriteBuffer does not implement ReadPacket."));
}

QByteArray SmartWriteBuffer::readPString()
{
    throw RuntimeException(QStringLiteral("SmartWriteBuffer does not implement ReadPString."));
}

void SmartWriteBuffer::writePacket(const BSpacket& packet)
{
    writeLine(QByteArray::number(packet.code));
    writeLine(QByteArray::number(packet.type));
    switch (packet.type) {
    case BSpacket::kBoolean:
        writeLine(packet.bBoolean ? QByteArray("1") : QByteArray("0"));
        break;
    case BSpacket::kByte:
        writeLine(QByteArray::number(packet.bByte));
        break;
    case BSpacket::kString:
        // An empty string still gets its own line, which keeps the count of lines that a reader
        // expects for the type.
        writeLine(packet.bString);
        break;
    case BSpacket::kFourStrings:
        writeLine(packet.bString);
        writeLine(packet.bString2);
        writeLine(packet.bString3);
        writeLine(packet.bString4);
        break;
    default:
        break; // any other type carries only its code and type
    }
}

void SmartWriteBuffer::writePString(const QByteArray& text)
{
    writeLine(text);
}

void SmartWriteBuffer::writeLine(const QByteArray& text)
{
    appendLine(General::Escape(text));
}

void SmartWriteBuffer::appendLine(QByteArrayView escaped)
{
    const qsizetype lineLength = escaped.size() + 2;
    // A line that fits exactly is written without growing.
    if (myData.size() - dataLocation < lineLength) {
        qsizetype size = myData.size();
        // With 64 bytes, 60 of them used, and a line of 12, only 4 are free; one doubling to 128
        // leaves 68 and the loop ends.
        while (size - dataLocation <= lineLength)
            size *= 2;
        myData.resize(size);
    }
    // Taken only after the resize, which may move the block.
    char* at = myData.data() + dataLocation;
    // An empty view may hold a null pointer, which memcpy must not be given.
    if (!escaped.isEmpty())
        std::memcpy(at, escaped.data(), static_cast<size_t>(escaped.size()));
    at[escaped.size()] = '\r';
    at[escaped.size() + 1] = '\n';
    dataLocation += lineLength;
}

void SmartWriteBuffer::isEncrypted(bool)
{
    // The line form is never enciphered.
}

bool SmartWriteBuffer::isEncrypted() const
{
    return false;
}

// Does nothing, so the bytes can still be fetched afterwards.
void SmartWriteBuffer::close()
{ }

QByteArray SmartWriteBuffer::GetBinaryData(bool uncompressed) const
{
    // Limits the result to the bytes in use, leaving out the unused rest of the block.
    const QByteArrayView written(myData.constData(), dataLocation);
    if (uncompressed)
        return written.toByteArray();
    return GZip::Compress(written, kUploadCompressionLevel);
}

qint64 SmartWriteBuffer::GetBinaryDataLength() const
{
    return dataLocation;
}

qint64 SmartWriteBuffer::getPosition()
{
    return dataLocation;
}

qint64 SmartWriteBuffer::getLength()
{
    return dataLocation;
}
