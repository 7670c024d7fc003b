/*
 * Packs one value into a BSpacket and hands it to the stream; the writers differ in what happens
 * when a binary stream cannot hold the value. Bytes are range-checked before a packet is built.
 * Short strings are left to the stream to refuse, and WritePacket adds the field name to that
 * refusal on its way up.
 */
#include "streams/RecordWriting.h"

#include "streams/BSpacket.h"
#include "streams/OneStringCopy.h"
#include "streams/RecordValueException.h"
#include "streams/SmartBS.h"
#include "streams/SmartStream.h"

#include <limits>

namespace RecordWriting {

void WriteBoolean(SmartStream& stream, int32_t code, bool value)
{
    BSpacket packet(code, BSpacket::kBoolean);
    packet.bBoolean = value;
    stream.writePacket(packet);
}

void CheckByte(const SmartStream& stream, int32_t code, int32_t value, const QString& field)
{
    // The cast gives null for a stream that is not a SmartBS, so 180 passes there and is refused
    // only by a binary stream.
    if (!dynamic_cast<const SmartBS*>(&stream))
        return;
    if (value >= std::numeric_limits<int8_t>::min() && value <= std::numeric_limits<int8_t>::max())
        return;
    RecordValueException refused(code, RecordValueException::kByte, QString::number(value),
        QStringLiteral("the file keeps it in one byte, which holds -128 to 127"));
    refused.SetField(field);
    throw refused;
}

void WriteByte(SmartStream& stream, int32_t code, int32_t value, const QString& field)
{
    // Must come first, since WriteByteCopy tests nothing.
    CheckByte(stream, code, value, field);
    WriteByteCopy(stream, code, value);
}

void WriteByteCopy(SmartStream& stream, int32_t code, int32_t value)
{
    BSpacket packet(code, BSpacket::kByte);
    packet.bByte = value;
    stream.writePacket(packet);
}

void WriteString(SmartStream& stream, int32_t code, const QString& value, const QString& field)
{
    BSpacket packet(code, BSpacket::kString);
    packet.bString = value.toUtf8();
    WritePacket(stream, packet, field, QString());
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
    // The third string is a long one, so the 255-byte limit of short strings does not apply.
    packet.bString3 = value.toUtf8();
    stream.writePacket(packet);
}

void WritePacket(
    SmartStream& stream, const BSpacket& packet, const QString& firstField, const QString& secondField)
{
    try {
        stream.writePacket(packet);
    } catch (RecordValueException& refused) {
        // Anything but the second string, a byte included, is reported under firstField.
        const QString& field
            = refused.FailedItem() == RecordValueException::kSecondString ? secondField : firstField;
        if (!field.isEmpty())
            refused.SetField(field);
        // Rethrows the same object, caught by reference, so the name just set travels on with it.
        throw;
    }
}

} // namespace RecordWriting
