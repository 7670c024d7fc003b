#include "peers/QuizSamples.h"

#include "quiz/Quiz.h"
#include "session/SessionRecords.h"
#include "streams/SmartReadBuffer.h"
#include "streams/SmartWriteBuffer.h"
#include "students/studentRecord.h"

namespace TestPeers {

namespace {

const QString kSampleName = QStringLiteral("Sample Quiz");

BSpacket StringPacket(int32_t code, const QString& text)
{
    BSpacket packet(code, BSpacket::kString);
    packet.bString = text.toUtf8();
    return packet;
}

}  // namespace

QByteArray SampleQuizRecords(qint64 padding, const QString& studentName)
{
    SmartWriteBuffer buffer;
    buffer.writePacket(StringPacket(0, kSampleName));
    buffer.writePacket(StringPacket(1, QString(padding, QLatin1Char('i'))));
    // A multiple-choice, a fill-in-the-blank and an essay question.
    const struct {
        const char* text;
        int32_t type;
    } questions[] = {{"Which one?", 1}, {"The capital of France?", 2}, {"Tell a story.", 3}};
    for (const auto& question : questions) {
        buffer.writePacket(StringPacket(100, QString::fromUtf8(question.text)));
        BSpacket type(107, BSpacket::kByte);
        type.bByte = question.type;
        buffer.writePacket(type);
    }
    if (!studentName.isEmpty())
        buffer.writePacket(StringPacket(200, studentName));
    return buffer.GetBinaryData(true);
}

QByteArray GeneratedQuizRecords(qint64 bytes)
{
    SmartWriteBuffer buffer;
    buffer.writePacket(StringPacket(0, kSampleName));
    // Letters from a fixed pseudo-random sequence: about as compressible as real text.
    quint32 state = 12345;
    QString text;
    for (qint64 n = 0; buffer.GetBinaryDataLength() < bytes; ++n) {
        text.clear();
        for (int i = 0; i < 1000; ++i) {
            state = state * 1103515245u + 12345u;
            const int letter = static_cast<int>((state >> 16) % 27);
            text.append(letter == 26 ? QChar(u' ') : QChar(u'a' + letter));
        }
        buffer.writePacket(StringPacket(1, text));
    }
    return buffer.GetBinaryData(true);
}

bool SampleQuizMatches(const Quiz& quiz)
{
    return quiz.name == kSampleName && quiz.QuestionCount() == 3;
}

bool SampleStudentMatches(const Quiz& quiz, const studentRecord& student)
{
    return quiz.StudentCount() == 1 && quiz.Student(1).get() == &student;
}

int StudentCount(const Quiz& quiz)
{
    return quiz.StudentCount();
}

QString StudentName(const studentRecord& student)
{
    return student.Name;
}

bool StudentTimeTakenIsSet(const studentRecord& student)
{
    return student.TimeTaken.isValid();
}

void AnswerSampleQuiz(Quiz& quiz, studentRecord& student, qint64 essayBytes)
{
    student.SetMCAnswerGiven(1, 2);
    student.SetTAAnswerGiven(2, QStringLiteral("Paris"));
    student.SetTGAnswerGiven(3, essayBytes > 0 ? QString(essayBytes, QLatin1Char('e')) : QStringLiteral("An essay"));
}

std::shared_ptr<Quiz> DecodeResults(const QByteArray& block, bool uncompressed, qint64 rawLength)
{
    try {
        SmartReadBuffer buffer;
        if (uncompressed)
            buffer.SetBinaryData(block);
        else
            buffer.SetBinaryData(block, rawLength);
        auto quiz = std::make_shared<Quiz>();
        if (!SessionRecords::ReadQuiz(*quiz, buffer, nullptr))
            return nullptr;
        return quiz;
    } catch (const std::exception&) {
        return nullptr;
    }
}

bool SampleAnswersMatch(const Quiz& decoded)
{
    if (decoded.StudentCount() != 1)
        return false;
    const auto student = decoded.Student(1);
    return student->MCAnswerGiven(1) == 2 && student->TAAnswerGiven(2) == QStringLiteral("Paris")
           && !student->TGAnswerGiven(3).isEmpty();
}

}  // namespace TestPeers
