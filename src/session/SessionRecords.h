#pragma once

class ProgressSink;
class Quiz;
class SmartStream;
class studentRecord;

// The two record operations of the session, in one place: decoding a downloaded quiz and
// writing the student's record for the upload.
namespace SessionRecords {

// Decodes every record of the stream into the quiz, the first student and question landing at
// position 1; false when a record cannot be decoded.
bool ReadQuiz(Quiz& quiz, SmartStream& stream, ProgressSink* progress);

// Writes the student's record packets into the stream.
void WriteStudent(studentRecord& student, SmartStream& stream);

} // namespace SessionRecords
