/*
 * Leaves the writing to the record itself and only passes the stream through.
 */
#include "session/SessionRecords.h"

#include "streams/SmartStream.h"
#include "students/studentRecord.h"

namespace SessionRecords {

void WriteStudent(studentRecord& student, SmartStream& stream)
{
    student.WriteToStream(stream);
}

} // namespace SessionRecords
