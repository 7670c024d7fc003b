/*
 * Builds a fixed three-question quiz, serialises it as a teacher's server would, and checks what
 * came back after a client or an upload decoded it. The write side goes from SampleQuiz through
 * SampleQuizRecords to bytes; the read side goes from a results block through DecodeResults to a
 * Quiz that SampleAnswersMatch and ResultsSummary inspect. Both sides share the same question
 * numbers and literal answers, so a change to the sample has to be made in the builder, the
 * answers and the checks together.
 */
#include "peers/QuizSamples.h"

#include "questions/questionRecord.h"
#include "quiz/Quiz.h"
#include "streams/SmartReadBuffer.h"
#include "streams/SmartWriteBuffer.h"
#include "students/studentRecord.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace TestPeers {

namespace {

const QString kSampleName = QStringLiteral("Sample Quiz");

// The sample quiz: a multiple-choice, a fill-in-the-blank and an essay question, with `padding`
// characters of instructions.
std::shared_ptr<Quiz> SampleQuiz(qint64 padding)
{
    auto quiz = std::make_shared<Quiz>();
    quiz->name = kSampleName;
    quiz->author = QStringLiteral("A. Teacher");
    quiz->moreInfo = QString(padding, QLatin1Char('i'));
    // Questions are addressed from 1 in the order they are added here; the functions below rely on
    // 1 being the multiple choice, 2 the blank and 3 the essay.
    const auto choice = quiz->AddQuestion();
    choice->questionType = 1;
    choice->question = QStringLiteral("Which one?");
    choice->SetChoice(1, QStringLiteral("This one"));
    choice->SetChoice(2, QStringLiteral("That one"));
    choice->MCCorrectAnswer = 2;
    const auto blank = quiz->AddQuestion();
    blank->questionType = 2;
    blank->question = QStringLiteral("The capital of France?");
    blank->TACorrectAnswer = QStringLiteral("Paris");
    const auto essay = quiz->AddQuestion();
    essay->questionType = 3;
    essay->question = QStringLiteral("Tell a story.");
    return quiz;
}

} // namespace

QByteArray SampleQuizRecords(qint64 padding, const QString& studentName)
{
    const auto quiz = SampleQuiz(padding);
    SmartWriteBuffer buffer;
    quiz->writeQuizToStream(buffer, true, nullptr);
    // The student's records follow the quiz's in the same buffer, so one download carries both. An
    // empty name leaves the quiz alone.
    if (!studentName.isEmpty()) {
        // An earlier, stopped attempt that the server lets the student resume.
        const auto student = quiz->AddStudent();
        student->Name = studentName;
        student->CurrentStatus = -1;
        student->SetTAAnswerGiven(2, QStringLiteral("Lyon"));
        student->WriteToStream(buffer);
    }
    return buffer.GetBinaryData(true);
}

bool SampleQuizMatches(const Quiz& quiz)
{
    return quiz.name == kSampleName && quiz.QuestionCount() == 3;
}

bool SampleStudentMatches(const Quiz& quiz, const studentRecord& student)
{
    // Compares the address too: the student passed in must be the very object the quiz holds as
    // its only student, not one with equal fields.
    return quiz.StudentCount() == 1 && quiz.Student(1).get() == &student && student.CurrentStatus == -1
        && student.TAAnswerGiven(2) == QStringLiteral("Lyon");
}

int StudentCount(const Quiz& quiz)
{
    return quiz.StudentCount();
}

QString StudentName(const studentRecord& student)
{
    // Read here so that callers can manage with the header's forward declarations of the quiz and
    // student types.
    return student.Name;
}

bool StudentTimeTakenIsSet(const studentRecord& student)
{
    return student.TimeTaken.isValid();
}

void AnswerSampleQuiz(Quiz& /*quiz*/, studentRecord& student, qint64 essayBytes)
{
    // Choice 2 and "Paris" are the sample's correct answers, and SampleAnswersMatch expects
    // exactly these.
    student.SetMCAnswerGiven(1, 2);
    student.SetTAAnswerGiven(2, QStringLiteral("Paris"));
    student.SetTGAnswerGiven(
        3, essayBytes > 0 ? QString(essayBytes, QLatin1Char('e')) : QStringLiteral("An essay"));
}

std::shared_ptr<Quiz> DecodeResults(const QByteArray& block, bool uncompressed, qint64 rawLength)
{
    // Malformed input may show itself as an exception or as a false return from ReadFromBuffer;
    // both become null, so callers have one failure to test.
    try {
        SmartReadBuffer buffer;
        if (uncompressed)
            buffer.SetBinaryData(block);
        else
            buffer.SetBinaryData(block, rawLength);
        auto quiz = std::make_shared<Quiz>();
        if (!quiz->ReadFromBuffer(buffer, 1, 1, nullptr))
            return nullptr;
        return quiz;
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::shared_ptr<Quiz> DecodeResults(const QString& resultsLine, const QByteArray& block)
{
    static const QRegularExpression header(QStringLiteral("^RSTR:(\\d+),(\\d+)(,nogzip)?$"));
    const QRegularExpressionMatch m = header.match(resultsLine);
    if (!m.hasMatch())
        return nullptr;
    // For "RSTR:120,300" the raw length passed on is 300 and the block counts as compressed; a
    // trailing ",nogzip" fills capture 3 and selects the uncompressed path. The first number must
    // be present but is not used here.
    return DecodeResults(block, m.hasCaptured(3), m.captured(2).toLongLong());
}

bool SampleAnswersMatch(const Quiz& decoded)
{
    if (decoded.StudentCount() != 1)
        return false;
    const auto student = decoded.Student(1);
    // The essay need only be non-empty, because its length varies with essayBytes.
    return student->MCAnswerGiven(1) == 2 && student->TAAnswerGiven(2) == QStringLiteral("Paris")
        && !student->TGAnswerGiven(3).isEmpty();
}

QString ResultsSummary(studentRecord& decoded, Quiz& served)
{
    // The stream names no questions: each answer record closes the next one, and every question
    // has one (with its override record before it), so the question numbers the record holds
    // anything under are the questions whose records arrived.
    QSet<int32_t> arrived;
    for (int map = 0; map < studentRecord::kAnswerMapCount; ++map)
        for (const int32_t q : decoded.StoredQuestions(static_cast<studentRecord::AnswerMap>(map)))
            arrived.insert(q);
    // Whether an answer is given depends on the question's type, which the served quiz knows.
    Quiz* const own = decoded.parent;
    // DidAnswer looks at the question through the student's parent, so the served quiz stands in
    // for the count and the student's own parent is put back afterwards.
    decoded.parent = &served;
    int given = 0;
    for (const int32_t q : std::as_const(arrived))
        if (q >= 1 && q <= served.QuestionCount() && decoded.DidAnswer(q))
            ++given;
    decoded.parent = own;
    return QStringLiteral("%1 decoded: %2 of %3 questions answered")
        .arg(decoded.Name)
        .arg(given)
        .arg(arrived.size());
}

} // namespace TestPeers
