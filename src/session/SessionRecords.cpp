#include "session/SessionRecords.h"

#include "quiz/Quiz.h"
#include "streams/SmartStream.h"
#include "students/studentRecord.h"

namespace SessionRecords {

bool ReadQuiz(Quiz& quiz, SmartStream& stream, ProgressSink* progress)
{
    return quiz.ReadFromBuffer(stream, 1, 1, progress);
}

void WriteStudent(studentRecord& student, SmartStream& stream)
{
    student.WriteToStream(stream);
}

} // namespace SessionRecords
