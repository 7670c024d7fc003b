#pragma once

// Small builders for decoder tests: single records, line-form streams written by hand, a door
// to the quiz's private decoder, and an append dialog that gives one answer.

#include "quiz/AppendDialog.h"
#include "quiz/Quiz.h"
#include "streams/BSpacket.h"
#include "streams/SmartReadBuffer.h"
#include "streams/SmartWriteBuffer.h"
#include "support/RecordBuilders.h"

#include <QByteArray>
#include <QList>
#include <initializer_list>
#include <memory>

// The quiz's private decoder and list upkeep, for tests only.
class QuizDecoderTestAccess
{
public:
    static bool HandlePacket(Quiz& quiz, const BSpacket& packet, int32_t& questionIndex,
        int32_t& studentIndex, bool append = false, bool compare = false, AppendDialog* dialog = nullptr)
    {
        return quiz.HandlePacket(packet, questionIndex, studentIndex, append, compare, dialog);
    }
    static void renumberStudents(Quiz& quiz) { quiz.renumberStudents(); }
    static void renumberQuestions(Quiz& quiz) { quiz.renumberQuestions(); }
    static const std::shared_ptr<StudentList>& currList(const Quiz& quiz) { return quiz.currList; }
    static const std::shared_ptr<StudentEntry>& currStud(const Quiz& quiz) { return quiz.currStud; }
};

// Answers every mismatch question the same way and counts the questions.
class AnsweringDialog : public AppendDialog
{
public:
    explicit AnsweringDialog(bool answer)
        : myAnswer(answer)
    { }
    bool ConfirmMismatch() override
    {
        ++asked;
        return myAnswer;
    }
    int asked = 0;

private:
    bool myAnswer;
};

namespace records {

// The line form of the records, as a peer would send it.
inline QByteArray LineForm(const QList<BSpacket>& packets)
{
    SmartWriteBuffer buffer;
    for (const BSpacket& p : packets)
        buffer.writePacket(p);
    return buffer.GetBinaryData(true);
}

// Lines written by hand, each ended by CR LF.
inline QByteArray Lines(std::initializer_list<QByteArray> lines)
{
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// Reads the records into the quiz through the download reader.
inline bool ReadRecords(
    Quiz& quiz, const QList<BSpacket>& packets, int32_t firstStudent = 1, int32_t firstQuestion = 1)
{
    SmartReadBuffer buffer;
    buffer.SetBinaryData(LineForm(packets));
    return quiz.ReadFromBuffer(buffer, firstStudent, firstQuestion, nullptr);
}

} // namespace records
