#include "session/SessionRecords.h"

#include "quiz/Quiz.h"
#include "streams/SmartStream.h"
#include "students/studentRecord.h"
#include "util/RuntimeException.h"

// The record decoder and the student record writer are built alongside the session; until they
// are part of the model, the session reports a quiz it cannot read and an upload it cannot
// write through its ordinary error paths.
namespace {

// The model's record operations take the stream by pointer or by reference.
template <typename Q>
concept ReadsByReference = requires(Q& quiz, SmartStream& stream, ProgressSink* progress) {
    { quiz.ReadFromBuffer(stream, 1, 1, progress) };
};
template <typename Q>
concept ReadsByPointer = requires(Q& quiz, SmartStream* stream, ProgressSink* progress) {
    { quiz.ReadFromBuffer(stream, 1, 1, progress) };
};
template <typename Q>
concept HasReadFromBuffer = ReadsByReference<Q> || ReadsByPointer<Q>;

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

template <typename Q>
bool Read(Q& quiz, SmartStream& stream, ProgressSink* progress)
{
    if constexpr (ReadsByReference<Q>)
        return quiz.ReadFromBuffer(stream, 1, 1, progress);
    else if constexpr (ReadsByPointer<Q>)
        return quiz.ReadFromBuffer(&stream, 1, 1, progress);
    else
        return false;
}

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

bool CanReadQuiz()
{
    return HasReadFromBuffer<Quiz>;
}

bool CanWriteStudent()
{
    return HasWriteToStream<studentRecord>;
}

bool ReadQuiz(Quiz& quiz, SmartStream& stream, ProgressSink* progress)
{
    return Read(quiz, stream, progress);
}

void WriteStudent(studentRecord& student, SmartStream& stream)
{
    Write(student, stream);
}

}  // namespace SessionRecords
