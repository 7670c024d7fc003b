#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

class Quiz;
class studentRecord;

// A small sample quiz for the session tests and the benchmark, as the teacher's server sends it
// (records in the line form), and the checks that the client received it whole.
namespace TestPeers {

// The sample quiz's records; `padding` bytes of instructions make it as large as wanted;
// with a student name the download carries that student's earlier attempt.
QByteArray SampleQuizRecords(qint64 padding, const QString& studentName = QString());
bool SampleQuizMatches(const Quiz& quiz);
bool SampleStudentMatches(const Quiz& quiz, const studentRecord& student);

int StudentCount(const Quiz& quiz);
QString StudentName(const studentRecord& student);
bool StudentTimeTakenIsSet(const studentRecord& student);

// Answers the sample quiz's questions; essayBytes makes the essay answer that long.
void AnswerSampleQuiz(Quiz& quiz, studentRecord& student, qint64 essayBytes = 0);
// The server's side of an upload: the results block decoded into a quiz with the student.
std::shared_ptr<Quiz> DecodeResults(const QByteArray& block, bool uncompressed, qint64 rawLength);
// The same, told how by the "RSTR:" line that came before the block; null when that line is not
// one ("RSTR:<length>,<raw length>[,nogzip]") or the block does not decode.
std::shared_ptr<Quiz> DecodeResults(const QString& resultsLine, const QByteArray& block);
// Whether the decoded upload holds every answer that AnswerSampleQuiz gave.
bool SampleAnswersMatch(const Quiz& decoded);
// What a decoded upload holds, in words: "<name> decoded: <given> of <questions> questions
// answered", counting the questions whose answer records arrived and, of those, the ones that
// hold an answer of the type `served` gives the question.
QString ResultsSummary(studentRecord& decoded, Quiz& served);

} // namespace TestPeers
