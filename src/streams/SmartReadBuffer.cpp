#include "streams/SmartReadBuffer.h"

#include "platform/RuntimeException.h"
#include "streams/GZip.h"
#include "streams/RecordLines.h"

BSpacket SmartReadBuffer::readPacket()
{
    requireData("ReadPacket");
    BSpacket packet;
    RecordLines::ReadPacket(myData, myPosition, true, RecordLines::Values::kCopies, packet);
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
    return RecordLines::ReadLine(myData, myPosition);
}

void SmartReadBuffer::requireData(const char* operation) const
{
    if (!myHasData)
        throw NilObjectException(QStringLiteral("SmartReadBuffer.%1: the buffer holds no data.")
                                     .arg(QLatin1StringView(operation)));
}
