#pragma once

#include <QString>
#include <cstdint>

class SmartStream;

// Writers of single records that carry one value, each a record of its own: no field holds
// anything from an earlier record. Texts travel as UTF-8.
namespace RecordWriting {

void WriteBoolean(SmartStream& stream, int32_t code, bool value);
void WriteByte(SmartStream& stream, int32_t code, int32_t value);
// A one-string record.
void WriteString(SmartStream& stream, int32_t code, const QString& value);
// The one-string copy of a text whose whole form follows in a four-string record: cut to fit a
// binary stream's short string, whole on every other stream.
void WriteCopy(SmartStream& stream, int32_t code, const QString& value);
// A four-string record with the value whole in its third string.
void WriteThird(SmartStream& stream, int32_t code, const QString& value);

} // namespace RecordWriting
