#include "streams/RecordWriting.h"

#include "streams/BSpacket.h"
#include "streams/OneStringCopy.h"
#include "streams/SmartStream.h"

namespace RecordWriting {

void WriteBoolean(SmartStream& stream, int32_t code, bool value)
{
    BSpacket packet(code, BSpacket::kBoolean);
    packet.bBoolean = value;
    stream.writePacket(packet);
}

void WriteByte(SmartStream& stream, int32_t code, int32_t value)
{
    BSpacket packet(code, BSpacket::kByte);
    packet.bByte = value;
    stream.writePacket(packet);
}

void WriteString(SmartStream& stream, int32_t code, const QString& value)
{
    BSpacket packet(code, BSpacket::kString);
    packet.bString = value.toUtf8();
    stream.writePacket(packet);
}

void WriteCopy(SmartStream& stream, int32_t code, const QString& value)
{
    BSpacket packet(code, BSpacket::kString);
    packet.bString = OneStringCopy(stream, value);
    stream.writePacket(packet);
}

void WriteThird(SmartStream& stream, int32_t code, const QString& value)
{
    BSpacket packet(code, BSpacket::kFourStrings);
    packet.bString3 = value.toUtf8();
    stream.writePacket(packet);
}

} // namespace RecordWriting
