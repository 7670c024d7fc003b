// Arbitrary bytes in the line form as one student's record, read into its place in a quiz that
// has a question of every type (and two of types this program does not know), as the teacher's
// side reads an upload. Nothing may crash, and what is read must survive its own record: the
// students written, read back into a quiz with the same questions and written again give the same
// bytes, every answer under the question it was given for. A stream may also carry records that
// change the questions: the second quiz then reads the same stream first, which gives it the same
// questions, and sets its students aside before it reads what was written.
#include "InvariantCount.h"
#include "platform/RuntimeException.h"
#include "questions/questionRecord.h"
#include "quiz/Quiz.h"
#include "streams/SmartReadBuffer.h"
#include "streams/SmartWriteBuffer.h"
#include "students/studentRecord.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

std::unique_ptr<Quiz> quizWithEveryType()
{
    auto quiz = std::make_unique<Quiz>();
    // Every type, with two numbers among them that the program does not know: none yet, and the
    // one past the last type.
    QList<int32_t> types;
    for (int32_t type = questionRecord::kFirstType; type <= questionRecord::kLastType; ++type)
        types.append(type);
    types.insert(2, 0);
    types.insert(7, questionRecord::kLastType + 1);
    for (const int32_t type : std::as_const(types)) {
        const auto question = quiz->AddQuestion();
        question->questionType = type;
        for (int32_t n = 1; n <= 4; ++n)
            question->SetChoice(n, QStringLiteral("choice %1").arg(n));
        question->matches = { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") };
        question->matches2 = question->matches;
        question->SurveyChoices = { QStringLiteral("yes"), QStringLiteral("no") };
    }
    quiz->AddStudent();
    return quiz;
}

// Every student of the quiz in the line form; empty when one cannot be written.
QByteArray studentsOf(Quiz& quiz)
{
    SmartWriteBuffer buffer(4096);
    try {
        for (int32_t s = 1; s <= quiz.StudentCount(); ++s)
            quiz.Student(s)->WriteToStream(buffer);
    } catch (const RuntimeException&) {
        return QByteArray();
    }
    return buffer.GetBinaryData(true);
}

// The quiz without its students, as records: a student's stream may carry question records too,
// which the reader applies to the quiz like any other.
QByteArray questionsOf(Quiz& quiz)
{
    SmartWriteBuffer buffer(4096);
    quiz.writeQuizToStream(buffer, false, nullptr);
    return buffer.GetBinaryData(true);
}

bool readStudent(Quiz& quiz, const QByteArray& records)
{
    SmartReadBuffer buffer;
    buffer.SetBinaryData(records);
    return quiz.ReadStudentFromBuffer(buffer, *quiz.Student(1));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InvariantCount::Input();
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto quiz = quizWithEveryType();
    const QByteArray questions = questionsOf(*quiz);
    try {
        if (!readStudent(*quiz, input))
            return 0;
    } catch (const RuntimeException&) {
        return 0;
    }
    const QByteArray written = studentsOf(*quiz);
    if (written.isEmpty())
        return 0;
    auto again = quizWithEveryType();
    const QByteArray changedQuestions = questionsOf(*quiz);
    if (changedQuestions != questions) {
        check(readStudent(*again, input));
        check(questionsOf(*again) == changedQuestions);
        again->Students.resize(1); // the list is 1-based: element 0 stays empty
        again->AddStudent();
    }
    InvariantCount::Reached();
    check(readStudent(*again, written));
    check(studentsOf(*again) == written);
    return 0;
}
