#include "session/SessionRecords.h"

#include "quiz/Quiz.h"
#include "streams/SmartStream.h"
#include "students/studentRecord.h"
#include "util/RuntimeException.h"

// The student record writer is built alongside the session; until it is part of the model, an
// upload fails through the writer's ordinary error path.
namespace {

template <typename S>
concept WritesByReference = requires(S& student, SmartStream& stream) {
    { student.WriteToStream(stream) };
};
template <typename S>
concept WritesByPointer = requires(S& student, SmartStream* stream) {
    { student.WriteToStream(stream) };
};
template <typename S>
concept HasWriteToStream = WritesByReference<S> || WritesByPointer<S>;

template <typename S>
void Write(S& student, SmartStream& stream)
{
    if constexpr (WritesByReference<S>)
        student.WriteToStream(stream);
    else if constexpr (WritesByPointer<S>)
        student.WriteToStream(&stream);
    else
        throw UnsupportedFormatException(QStringLiteral("studentRecord.WriteToStream is not available."));
}

}  // namespace

namespace SessionRecords {

bool CanWriteStudent()
{
    return HasWriteToStream<studentRecord>;
}

bool ReadQuiz(Quiz& quiz, SmartStream& stream, ProgressSink* progress)
{
    return quiz.ReadFromBuffer(stream, 1, 1, progress);
}

void WriteStudent(studentRecord& student, SmartStream& stream)
{
    Write(student, stream);
}

}  // namespace SessionRecords
