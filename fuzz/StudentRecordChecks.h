#pragma once

// One student's record from arbitrary bytes in the line form, for the student_record fuzz target
// and the test that plants faults in the student's writer: read into its place in a quiz that has
// a question of every type (and two of types this program does not know), as the teacher's side
// reads an upload. Nothing may crash, and what is read must survive its own record: the students
// written, read back into a quiz with the same questions and written again give the same bytes,
// every answer under the question it was given for. When they do not, the check names the first
// fields of the two students read that differ (or the first record, when no field does). A stream
// may also carry records that change the questions: the second quiz then reads the same stream
// first, which gives it the same questions, and sets its students aside before it reads what was
// written.
#include "WrittenRecords.h"
#include "platform/RuntimeException.h"
#include "questions/questionRecord.h"
#include "quiz/Quiz.h"
#include "streams/BoxedArrays.h"
#include "streams/SmartReadBuffer.h"
#include "streams/SmartWriteBuffer.h"
#include "students/studentRecord.h"
#include "styledtext/FormattedText.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <memory>

namespace StudentRecordChecks {

struct Outcome
{
    // Whether the record was read and written: the round trip ran.
    bool compared = false;
    QString fault;
};

inline std::unique_ptr<Quiz> QuizWithEveryType()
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
inline QByteArray StudentsOf(Quiz& quiz)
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
inline QByteArray QuestionsOf(Quiz& quiz)
{
    SmartWriteBuffer buffer(4096);
    quiz.writeQuizToStream(buffer, false, nullptr);
    return buffer.GetBinaryData(true);
}

inline QList<BSpacket> LineRecords(const QByteArray& lines)
{
    SmartReadBuffer buffer;
    buffer.SetBinaryData(lines);
    return WrittenRecords::ReadAll(buffer);
}

inline bool ReadStudent(Quiz& quiz, const QByteArray& records)
{
    SmartReadBuffer buffer;
    buffer.SetBinaryData(records);
    return quiz.ReadStudentFromBuffer(buffer, *quiz.Student(1));
}

// The fields of two students of quizzes with the same questions that differ, by name, with the
// first student's value and then the second's; empty when none does.
inline QStringList FieldsThatDiffer(studentRecord& first, studentRecord& second, int32_t questions)
{
    QStringList differ;
    const auto field = [&differ](const QString& name, const auto& a, const auto& b) {
        if (!(a == b))
            differ.append(
                QStringLiteral("%1: %2, then %3")
                    .arg(name, QVariant::fromValue(a).toString(), QVariant::fromValue(b).toString()));
    };
    const auto xmlOf = [](const std::shared_ptr<FormattedText>& text) {
        return text ? text->ToXML() : QStringLiteral("none");
    };
    const auto listOf = [](const QList<int32_t>& values) {
        QStringList items;
        for (const int32_t value : values)
            items.append(QString::number(value));
        return u'[' + items.join(u',') + u']';
    };
    field(QStringLiteral("name"), first.Name, second.Name);
    field(QStringLiteral("password"), first.Password, second.Password);
    field(QStringLiteral("identifier"), first.ID, second.ID);
    field(QStringLiteral("e-mail"), first.Email, second.Email);
    field(QStringLiteral("directory name"), first.LDAPDistinguishedName, second.LDAPDistinguishedName);
    field(QStringLiteral("time taken"), first.TimeTaken.toString(Qt::ISODate),
        second.TimeTaken.toString(Qt::ISODate));
    field(QStringLiteral("grader notes"), xmlOf(first.GraderNotes), xmlOf(second.GraderNotes));
    field(QStringLiteral("server identifier"), first.ServerID, second.ServerID);
    field(QStringLiteral("browser identifier"), first.BrowserID, second.BrowserID);
    field(QStringLiteral("status"), first.CurrentStatus, second.CurrentStatus);
    field(QStringLiteral("time used"), first.TimeLimitAlreadyUsed, second.TimeLimitAlreadyUsed);
    for (int32_t q = 1; q <= questions; ++q) {
        const QString at = QStringLiteral("question %1 ").arg(q);
        field(at + QStringLiteral("override"), first.ForceCorrect(q), second.ForceCorrect(q));
        field(at + QStringLiteral("choice"), first.MCAnswerGiven(q), second.MCAnswerGiven(q));
        field(at + QStringLiteral("typed answer"), first.TAAnswerGiven(q), second.TAAnswerGiven(q));
        field(at + QStringLiteral("essay"), first.TGAnswerGiven(q), second.TGAnswerGiven(q));
        field(at + QStringLiteral("essay notes"), first.TGNotes(q), second.TGNotes(q));
        field(at + QStringLiteral("essay points"), first.TGPoints(q), second.TGPoints(q));
        field(at + QStringLiteral("true or false"), first.TrueFalseAnswer(q), second.TrueFalseAnswer(q));
        field(at + QStringLiteral("choices"), listOf(first.MSAnswerGiven(q)->integers),
            listOf(second.MSAnswerGiven(q)->integers));
        const questionRecord* question = first.parent ? first.parent->Question(q).get() : nullptr;
        for (int32_t left = 0; question && left < question->NumMatches(); ++left)
            field(at + QStringLiteral("match of left side %1").arg(left), first.MTAnswerGiven(q, left),
                second.MTAnswerGiven(q, left));
        field(at + QStringLiteral("number"), first.NumericAnswerGiven(q), second.NumericAnswerGiven(q));
        field(at + QStringLiteral("survey choice"), first.SVAnswerGiven(q), second.SVAnswerGiven(q));
    }
    return differ;
}

inline Outcome Check(const QByteArray& input)
{
    const auto quiz = QuizWithEveryType();
    const QByteArray questions = QuestionsOf(*quiz);
    try {
        if (!ReadStudent(*quiz, input))
            return {};
    } catch (const RuntimeException&) {
        return {};
    }
    const QByteArray written = StudentsOf(*quiz);
    if (written.isEmpty())
        return {};
    const auto fault = [](const QString& what) { return Outcome { true, what }; };
    auto again = QuizWithEveryType();
    const QByteArray changedQuestions = QuestionsOf(*quiz);
    if (changedQuestions != questions) {
        try {
            if (!ReadStudent(*again, input))
                return fault(
                    QStringLiteral("the upload that changed the questions was not read a second time"));
        } catch (const RuntimeException& e) {
            return fault(
                QStringLiteral("the upload that changed the questions failed a second time: ") + e.Message());
        }
        if (const QByteArray changedAgain = QuestionsOf(*again); changedAgain != changedQuestions)
            return fault(QStringLiteral("the upload changed the questions otherwise a second time: ")
                + WrittenRecords::Difference(LineRecords(changedQuestions), LineRecords(changedAgain)));
        again->Students.resize(1); // the list is 1-based: element 0 stays empty
        again->AddStudent();
    }
    try {
        if (!ReadStudent(*again, written))
            return fault(
                QStringLiteral("the students written were not read back: ") + again->ReadErrorMessage());
    } catch (const RuntimeException& e) {
        return fault(QStringLiteral("the students written were not read back: ") + e.Message());
    }
    const QByteArray rewritten = StudentsOf(*again);
    if (rewritten == written)
        return { true, QString() };
    if (quiz->QuestionCount() != again->QuestionCount() || quiz->StudentCount() != again->StudentCount())
        return fault(QStringLiteral("read back into %1 questions and %2 students, not %3 and %4")
                         .arg(again->QuestionCount())
                         .arg(again->StudentCount())
                         .arg(quiz->QuestionCount())
                         .arg(quiz->StudentCount()));
    QStringList differ;
    for (int32_t s = 1; s <= quiz->StudentCount(); ++s) {
        for (const QString& field :
            FieldsThatDiffer(*quiz->Student(s), *again->Student(s), quiz->QuestionCount()))
            differ.append(QStringLiteral("student %1 %2").arg(s).arg(field));
    }
    if (!differ.isEmpty())
        return fault(QStringLiteral("written and read back, the students differ: ")
            + differ.mid(0, 5).join(QStringLiteral("; ")));
    const QString difference = WrittenRecords::Difference(LineRecords(written), LineRecords(rewritten));
    return fault(QStringLiteral("written again, the students' records differ: ")
        + (difference.isEmpty() ? QStringLiteral("the same records as other bytes") : difference));
}

} // namespace StudentRecordChecks
