#pragma once

// Small builders for decoder tests: single records, line-form streams written by hand, and a
// door to the quiz's private decoder.

#include "quiz/Quiz.h"
#include "streams/BSpacket.h"
#include "streams/SmartReadBuffer.h"
#include "streams/SmartWriteBuffer.h"

#include <QByteArray>
#include <QList>
#include <initializer_list>
#include <memory>

class AppendDialog;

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

namespace records {

inline BSpacket Flag(int32_t code, bool value)
{
    BSpacket p(code, BSpacket::kBoolean);
    p.bBoolean = value;
    return p;
}

inline BSpacket Byte(int32_t code, int32_t value)
{
    BSpacket p(code, BSpacket::kByte);
    p.bByte = value;
    return p;
}

inline BSpacket Str(int32_t code, const QByteArray& value)
{
    BSpacket p(code, BSpacket::kString);
    p.bString = value;
    return p;
}

inline BSpacket Four(int32_t code, const QByteArray& s1, const QByteArray& s2, const QByteArray& s3,
    const QByteArray& s4 = QByteArray())
{
    BSpacket p(code, BSpacket::kFourStrings);
    p.bString = s1;
    p.bString2 = s2;
    p.bString3 = s3;
    p.bString4 = s4;
    return p;
}

// Only the third string, as most four-string records carry their value.
inline BSpacket Third(int32_t code, const QByteArray& s3)
{
    return Four(code, QByteArray(), QByteArray(), s3);
}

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
