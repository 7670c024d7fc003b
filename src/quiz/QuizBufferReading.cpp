// Reading a stream of records without a file marker into the quiz: a downloaded quiz, or one
// student's record read back into its place.
#include "quiz/Quiz.h"
#include "streams/BSpacket.h"
#include "streams/SmartStream.h"
#include "students/StudentEntry.h"
#include "students/StudentList.h"
#include "students/studentRecord.h"
#include "util/ProgressSink.h"
#include "util/Val.h"

#include <limits>

namespace {

int32_t oneBelow(int32_t position)
{
    return position == std::numeric_limits<int32_t>::min() ? position : position - 1;
}

// The bar moves only forward and only by 2 or more, so a window repaints about 50 times per read
// at most. A stream of length 0 has no meaningful fraction and reports nothing.
void reportProgress(SmartStream& stream, ProgressSink& progress)
{
    const qint64 length = stream.getLength();
    if (length <= 0)
        return;
    const double fraction = static_cast<double>(stream.getPosition()) / static_cast<double>(length);
    const int32_t percent = ToInt32(fraction * 100);
    if (static_cast<int64_t>(percent) - progress.Value() > 1)
        progress.SetValue(percent);
}

} // namespace

bool Quiz::ReadFromBuffer(
    SmartStream& stream, int32_t firstStudent, int32_t firstQuestion, ProgressSink* progress)
{
    ReadPositions positions = StartRead(firstStudent, firstQuestion);

    // Nothing at all is no quiz; decoding the empty record of an empty stream would report one.
    if (stream.eof()) {
        myReadError = QStringLiteral("The quiz holds no records.");
        return false;
    }
    do {
        const BSpacket packet = stream.readPacket();
        if (!ReadRecord(packet, positions))
            return false;
        if (progress != nullptr)
            reportProgress(stream, *progress);
        // Other work waits for the read to end: this runs inside the session's data handler,
        // which must not be entered again while it reads.
    } while (!stream.eof());

    EndRead();
    return true;
}

Quiz::ReadPositions Quiz::StartRead(int32_t firstStudent, int32_t firstQuestion)
{
    myReadError.clear();
    return ReadPositions { oneBelow(firstQuestion), oneBelow(firstStudent) };
}

bool Quiz::ReadRecord(const BSpacket& packet, ReadPositions& positions)
{
    return HandlePacket(packet, positions.question, positions.student, false, false, nullptr);
}

void Quiz::EndRead()
{
    currList.reset();
    currStud.reset();
}

bool Quiz::ReadStudentFromBuffer(SmartStream& stream, const studentRecord& student)
{
    // Starting one below the student's own position makes its first record land on it again.
    return ReadFromBuffer(stream, student.index, 1, nullptr);
}

QString Quiz::ReadErrorMessage() const
{
    return myReadError;
}
