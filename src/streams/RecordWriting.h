#pragma once

#include <QString>
#include <cstdint>

class BSpacket;
class SmartStream;

// Writers of single records that carry one value, each a record of its own: no field holds
// anything from an earlier record. Texts travel as UTF-8.
//
// Each takes the name of the field the record carries ("questionRecord.questionType"): a value
// that the binary form of a file cannot hold is refused with a RecordValueException that names
// that field, before anything is written, instead of going into the file as another value.
namespace RecordWriting {

void WriteBoolean(SmartStream& stream, int32_t code, bool value);
// A byte record of a setting or field that travels in no other form. A binary stream keeps a
// signed byte, so a value outside -128 to 127 is refused there; the line form takes any Int32.
void WriteByte(SmartStream& stream, int32_t code, int32_t value, const QString& field);
// The byte copy of a number whose exact form follows in a record of its own: any value, of which
// a binary stream keeps the low byte, as the family's files always have.
void WriteByteCopy(SmartStream& stream, int32_t code, int32_t value);
// Refuses, for a binary stream, a byte value outside -128 to 127 (RecordValueException naming
// the field); for writers that build their byte records themselves.
void CheckByte(const SmartStream& stream, int32_t code, int32_t value, const QString& field);
// A one-string record; a binary stream refuses a text longer than 255 bytes as stored.
void WriteString(SmartStream& stream, int32_t code, const QString& value, const QString& field);
// The one-string copy of a text whose whole form follows in a four-string record: cut to fit a
// binary stream's short string, whole on every other stream.
void WriteCopy(SmartStream& stream, int32_t code, const QString& value);
// A four-string record with the value whole in its third string.
void WriteThird(SmartStream& stream, int32_t code, const QString& value);
// Any record whose short strings carry the named fields (empty: the item carries no field of
// its own); a refused short string is reported with its field's name.
void WritePacket(
    SmartStream& stream, const BSpacket& packet, const QString& firstField, const QString& secondField);

} // namespace RecordWriting
