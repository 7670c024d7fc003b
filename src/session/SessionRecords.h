#pragma once

class SmartStream;
class studentRecord;

// The record the session writes for the upload. (A downloaded quiz is decoded by
// QuizBlockDecoder as its bytes arrive.)
namespace SessionRecords {

// Writes the student's record packets into the stream.
void WriteStudent(studentRecord& student, SmartStream& stream);

} // namespace SessionRecords
