/*
 * Turns a block of received bytes back into records by handing out one unescaped line after
 * another. The bytes, a read position and a flag for whether data were set are the shared state:
 * SetBinaryData must fill them before reading, and close clears them. Reads move the position
 * forward only, and the write operations throw.
 */
#include "streams/SmartReadBuffer.h"

#include "platform/RuntimeException.h"
#include "streams/GZip.h"
#include "streams/LineEscaping.h"
#include "util/Val.h"

#include <cstring>

BSpacket SmartReadBuffer::readPacket()
{
    requireData("ReadPacket");
    BSpacket packet;
    // The lines carry no labels, so they must be read in exactly the order they were written:
    // code, type, then the values that the type calls for.
    packet.code = ValInt32(readLine());
    packet.type = ValInt32(readLine());
    switch (packet.type) {
    case BSpacket::kBoolean:
        packet.bBoolean = readLine() == "1";
        break;
    case BSpacket::kByte:
        packet.bByte = ValInt32(readLine());
        break;
    case BSpacket::kString:
        packet.bString = readLine();
        break;
    case BSpacket::kFourStrings:
        packet.bString = readLine();
        packet.bString2 = readLine();
        packet.bString3 = readLine();
        packet.bString4 = readLine();
        break;
    default:
        // An unknown type takes no value lines, so the next read starts right after the type line.
        break;
    }
    return packet;
}

void SmartReadBuffer::writePacket(const BSpacket&)
{
    throw RuntimeException(QStringLiteral("SmartReadBuffer does not implement WritePacket."));
}

void SmartReadBuffer::writePString(const QByteArray&)
{
    throw RuntimeException(QStringLiteral("SmartReadBuffer does not implement WritePString."));
}

QByteArray SmartReadBuffer::readPString()
{
    requireData("ReadPString");
    return readLine();
}

bool SmartReadBuffer::eof()
{
    requireData("EOF");
    // An empty block that was set is at its end at once; with no block set, requireData throws
    // instead.
    return myPosition >= myData.size();
}

void SmartReadBuffer::close()
{
    myData = QByteArray();
    myPosition = 0;
    myHasData = false;
}

bool SmartReadBuffer::isEncrypted() const
{
    return false;
}

void SmartReadBuffer::isEncrypted(bool)
{
    // The line form is never enciphered.
}

void SmartReadBuffer::SetBinaryData(const QByteArray& data, qint64 uncompressedSize)
{
    // Decompressing comes before any member changes, so an exception here leaves the old data and
    // position in place.
    QByteArray block = GZip::Uncompress(data, uncompressedSize);
    myData = std::move(block);
    myPosition = 0;
    myHasData = true;
}

void SmartReadBuffer::SetBinaryData(const QByteArray& data)
{
    myData = data;
    myPosition = 0;
    myHasData = true;
}

qint64 SmartReadBuffer::getPosition()
{
    requireData("GetPosition");
    return myPosition;
}

qint64 SmartReadBuffer::getLength()
{
    requireData("GetLength");
    return myData.size();
}

QByteArray SmartReadBuffer::readLine()
{
    const qsizetype size = myData.size();
    if (myPosition >= size)
        return QByteArray();
    const char* const data = myData.constData();
    const qsizetype start = myPosition;
    // Both stay at the end of the data if no CR LF is found, so an unfinished last line is
    // returned whole and the next read is empty.
    qsizetype lineEnd = size;
    qsizetype next = size;
    // A CR takes the byte after it along: only CR LF ends a line, and a CR followed by anything
    // else (even another CR) is part of the line, scanning on after both bytes.
    qsizetype scan = start;
    while (scan < size) {
        const void* found = std::memchr(data + scan, '\r', static_cast<size_t>(size - scan));
        if (found == nullptr)
            break;
        const qsizetype cr = static_cast<const char*>(found) - data;
        // The bounds test keeps a CR that is the very last byte from reading beyond the data; it
        // then counts as part of the line.
        if (cr + 1 < size && data[cr + 1] == '\n') {
            lineEnd = cr;
            next = cr + 2;
            break;
        }
        // For "A", CR, CR, LF, "B", CR, LF the CR at 1 moves the scan to 3, past the CR at 2, so
        // the line ends at the CR at 5 and the next one starts at 7.
        scan = cr + 2;
    }
    myPosition = next;
    return General::UnEscape(QByteArrayView(data + start, lineEnd - start));
}

void SmartReadBuffer::requireData(const char* operation) const
{
    if (!myHasData)
        throw NilObjectException(QStringLiteral("SmartReadBuffer.%1: the buffer holds no data.")
                                     .arg(QLatin1StringView(operation)));
}
