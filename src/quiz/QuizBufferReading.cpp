// Reading a stream of records without a file marker into the quiz: a downloaded quiz, or one
// student's record read back into its place.
#include "questions/questionRecord.h"
#include "quiz/Quiz.h"
#include "streams/BSpacket.h"
#include "streams/RecordCodes.h"
#include "streams/SmartStream.h"
#include "students/StudentEntry.h"
#include "students/StudentList.h"
#include "students/studentRecord.h"
#include "util/ProgressSink.h"
#include "util/Val.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace {

// The record that brings the whole text of which `copyCode` brings the copy.
int32_t wholeTextCode(int32_t copyCode)
{
    return copyCode == RecordCode::kQuestionText ? RecordCode::kQuestionTextWhole
                                                 : RecordCode::kExplanationWhole;
}

// Whether the record's first three strings, joined, are exactly these bytes.
bool joinedEquals(const BSpacket& packet, const QByteArray& bytes)
{
    const QByteArray* pieces[] = { &packet.bString, &packet.bString2, &packet.bString3 };
    qsizetype at = 0;
    for (const QByteArray* piece : pieces) {
        if (piece->size() > bytes.size() - at
            || std::memcmp(bytes.constData() + at, piece->constData(), static_cast<size_t>(piece->size()))
                != 0)
            return false;
        at += piece->size();
    }
    return at == bytes.size();
}

template <typename List> void fitToSize(List& list)
{
    if (list.capacity() > list.size())
        list.squeeze();
}

// The lists a read fills one record at a time; the others are made whole at once and fit already.
// The choice lists get room for five choices with their first (questionRecord::SetChoice), which
// a question of three or four does not use.
void fitGrownLists(questionRecord& q)
{
    fitToSize(q.MCChoices);
    fitToSize(q.StyledMCChoices);
    fitToSize(q.moreCorrectAnswers);
    fitToSize(q.matches);
    fitToSize(q.matches2);
    fitToSize(q.resources);
}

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

    EndRead(positions);
    return true;
}

Quiz::ReadPositions Quiz::StartRead(int32_t firstStudent, int32_t firstQuestion)
{
    myReadError.clear();
    ReadPositions positions;
    positions.question = oneBelow(firstQuestion);
    positions.student = oneBelow(firstStudent);
    positions.questionsFrom = positions.question;
    return positions;
}

bool Quiz::ReadRecord(const BSpacket& packet, ReadPositions& positions)
{
    // Question texts and explanations travel twice, a copy for older readers and then whole; for
    // all but the longest texts both are the same bytes.
    const int32_t copyCode = std::exchange(positions.textCopyCode, 0);
    if (copyCode != 0 && packet.code == wholeTextCode(copyCode) && joinedEquals(packet, positions.textCopy))
        return true;
    const int32_t question = positions.question;
    if (!HandlePacket(packet, positions.question, positions.student, false, false, nullptr))
        return false;
    // A question the read has moved past gives back its lists' spare room now, while it is still
    // at hand, rather than in a walk over every question at the end.
    if (positions.question != question && question > positions.questionsFrom && question >= 1
        && question <= QuestionCount())
        fitGrownLists(*Questions.at(question));
    if ((packet.code == RecordCode::kQuestionText || packet.code == RecordCode::kExplanation)
        && !packet.bString.isEmpty()) {
        positions.textCopyCode = packet.code;
        // The buffer is reused from text to text; resizing within its room allocates nothing.
        positions.textCopy.resize(packet.bString.size());
        std::memcpy(positions.textCopy.data(), packet.bString.constData(),
            static_cast<size_t>(packet.bString.size()));
    }
    return true;
}

void Quiz::EndRead(const ReadPositions& positions)
{
    if (positions.question > positions.questionsFrom && positions.question >= 1
        && positions.question <= QuestionCount())
        fitGrownLists(*Questions.at(positions.question));
    if (positions.question > positions.questionsFrom)
        fitToSize(Questions);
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
