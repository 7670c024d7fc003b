#pragma once

#include "server/IDable.h"
#include "util/LocalizedText.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

class ChildRows;
class DatabaseInsertAction;
class FormattedText;
class Quiz;
class SmartStream;
class integerArray;
class pgSQLRecordSet;
class questionRecord;
struct StudentRowValues;

// One student's attempt at one quiz: who the student is, the state and times of the attempt,
// every answer given and the teacher's grades, overrides and notes.
//
// The answers live in eleven sparse maps keyed by question number (the question's position in
// the quiz's 1-based Questions). A question without an entry reads as its kind's no-answer value.
// Any number is a valid key: the store judges nothing, and an answer kept under a number the quiz
// does not have is simply never read by the quiz.
class studentRecord : public IDable
{
public:
    // The eleven answer maps, for the code that walks them (the record writer, tests).
    enum class AnswerMap
    {
        MCAnswerGiven,
        TAAnswerGiven,
        TGAnswerGiven,
        TGPoints,
        TrueFalseAnswer,
        ForceCorrect,
        MTAnswersGiven,
        TGNotes,
        MSAnswersGiven,
        NMAnswerGiven,
        SVAnswerGiven,
    };
    static constexpr int kAnswerMapCount = 11;

    // A record with no quiz (index 0) and empty answer maps.
    studentRecord();
    // A record of `quiz` at position `index` (the quiz appends it there).
    studentRecord(Quiz* quiz, int32_t index);
    ~studentRecord() override;

    QString Name;
    int32_t index = 0; // position in the quiz's 1-based Students
    Quiz* parent = nullptr; // the owning quiz; not owned
    QString ID;
    // The sign-in password, kept only because the record format carries it; never logged or
    // shown.
    QString Password;
    QString Email;
    int32_t ServerID = 0;
    int32_t CurrentStatus = 0; // 0 finished, below 0 stopped and resumable
    QString BrowserID;
    QDateTime TimeTaken; // invalid until set
    int32_t TimeLimitAlreadyUsed = 0; // seconds used by earlier, stopped attempts
    std::shared_ptr<FormattedText> GraderNotes; // none until set
    QString LDAPDistinguishedName;

    // Empties the identity texts, ServerID and CurrentStatus and all answers; keeps index,
    // parent, BrowserID, TimeTaken, TimeLimitAlreadyUsed and GraderNotes.
    void init();
    // Replaces every answer map with a new empty one.
    void initAnswers();

    // --- Answer accessors: read with the question number, Set... stores under it ---
    int32_t MCAnswerGiven(int32_t question) const; // choice number; 0 none
    void SetMCAnswerGiven(int32_t question, int32_t value);
    QString TAAnswerGiven(int32_t question) const;
    void SetTAAnswerGiven(int32_t question, const QString& value);
    QString TGAnswerGiven(int32_t question) const;
    void SetTGAnswerGiven(int32_t question, const QString& value);
    double TGPoints(int32_t question) const; // -1: not graded
    void SetTGPoints(int32_t question, double value);
    QString TGNotes(int32_t question) const;
    void SetTGNotes(int32_t question, const QString& value);
    int32_t TrueFalseAnswer(int32_t question) const; // 1 true, 2 false, 0 none
    void SetTrueFalseAnswer(int32_t question, int32_t value);
    // The teacher's override: 0 none, 1 right, 2 wrong, other n awards (n - 100) / 100 points.
    int32_t ForceCorrect(int32_t question) const;
    void SetForceCorrect(int32_t question, int32_t value);
    int32_t SVAnswerGiven(int32_t question) const; // 0-based survey choice; -1 none
    void SetSVAnswerGiven(int32_t question, int32_t value);
    QString NumericAnswerGiven(int32_t question) const;
    // An empty text removes the question's entry instead of storing it.
    void SetNumericAnswerGiven(int32_t question, const QString& value);
    // The chosen choice numbers. Reading a question without a list stores a new empty list under
    // it and returns that list; the list is shared, so changing it changes the stored answer.
    std::shared_ptr<integerArray> MSAnswerGiven(int32_t question);
    // Stores the given list itself, not a copy.
    void SetMSAnswerGiven(int32_t question, std::shared_ptr<integerArray> value);
    // The right item (0-based) matched to a left item (0-based) of a matching question; -1 none.
    int32_t MTAnswerGiven(int32_t question, int32_t leftItem) const;
    // Records a match; -1 records the left item as unmatched. The question's other pairs stay.
    void SetMTAnswerGiven(int32_t question, int32_t leftItem, int32_t rightItem);

    // The number of left items of a matching question matched to their own position; 0 for any
    // other type. Needs the record's quiz (NilObjectException without one) and a question number
    // of that quiz (OutOfBoundsException otherwise).
    int32_t MatchesCorrect(int32_t question) const;
    // The number of left items of a matching question with a match (above -1); 0 for other types.
    int32_t MatchesAnswered(int32_t question) const;
    // Whether some left item of the question is matched to `rightItem`.
    bool didUseMatch2Number(int32_t question, int32_t rightItem) const;

    // Drops every answer of `question` and moves the answers of higher numbers down by one, in
    // all eleven maps, so the keys follow the questions when one is removed from the quiz.
    void DeleteQuestion(int32_t question);
    // Moves the answers of the questions numbered 1 to `oldCount` to their new numbers when the
    // quiz puts its questions in a new order: the answers of question n go to newNumbers[n], and
    // those of a question without a new number are dropped. Answers under numbers above oldCount
    // stay where they are.
    void MoveQuestions(const QHash<int32_t, int32_t>& newNumbers, int32_t oldCount);

    // The field that serves as the sign-in secret: 0 Password, 1 ID, 2 Email, other: empty.
    QString GetPassword(int32_t kind) const;
    // The same choice over any student's fields, shared with the roster entries.
    static QString PasswordField(
        int32_t kind, const QString& password, const QString& id, const QString& email);

    // Writes the attempt as records: identity, times and status (200, 220 to 229), then for each
    // question of the quiz the override (210, 211) and one answer record of the question's type.
    // Password, ID and the other optional fields are written only when the record holds them.
    // Reading an unanswered multiple-select question leaves an empty list under it. Needs the
    // record's quiz for the answers: without one the identity records are written and then
    // NilObjectException is raised.
    void WriteToStream(SmartStream& stream);

    // IDable: the type is not kept.
    int32_t GetServerID() const override;
    void SetServerID(int32_t id, int32_t type) override;

    // The question numbers that have an entry in one map, ascending.
    QList<int32_t> StoredQuestions(AnswerMap map) const;

    // --- Grading, totals, summaries and display ---
    // Each question operation takes a question number of the record's quiz: without a quiz it
    // raises NilObjectException, for a number outside its questions OutOfBoundsException.
    // ignoreForce true judges by the answer alone, without the teacher's override code.

    // Whether the question holds an answer of its type.
    bool DidAnswer(int32_t question) const;
    // The questions counted as unanswered (a matching question counts while one of its saved
    // items is unmatched).
    int32_t NumUnanswered() const;
    // The verdict on one question (a survey question is never right).
    bool QuestionIsCorrect(int32_t question, bool ignoreForce) const;
    // The points earned on one question; negative when a deduction for a wrong answer applies.
    double PointsEarned(int32_t question, bool ignoreForce) const;
    // The questions other than essays and surveys judged right, and those judged not right.
    int32_t QuestionsCorrect() const;
    int32_t QuestionsIncorrect() const;
    // The essay questions not graded yet (points exactly -1).
    int32_t UngradedTG() const;
    // The points earned over all questions, overrides applied; may be negative.
    double PointsEarned() const;
    // Points earned over the points possible for this student (ungraded essays left out of
    // both), in percent with one decimal. Not a finite number when nothing is possible: callers
    // show no percentage then and never make an integer of it.
    double Percentage() const;
    // The counts of right, wrong, essay and survey questions in words ("7 correct answers, 2
    // incorrect answers"); empty when all are 0.
    QString GetAnswerSummary() const;
    // Points earned, points possible and percentage in words; empty when nothing is possible.
    QString GetPointSummary() const;
    // The student's answer to one question as display text (summary shortens a matching answer).
    // Sorts a multiple-select answer's stored choices ascending. A stored choice or item that the
    // question does not have is an OutOfBoundsException.
    QString GetAnswerGiven(int32_t question, bool summary);
    // The first field of the record that holds searchText, ignoring case: the name, identifier
    // or e-mail, then the answers question by question (an essay or note as a snippet from just
    // before the match). Empty when nothing matches, for an empty search text, and when a stored
    // answer names something its question does not have.
    QString Contains(const QString& searchText) const;

    // --- Rows of a results server (StudentRows.cpp) ---
    // The attempt's rows in insert order: the "resultsstudents" row (DestID the student,
    // "results_id" the quiz; "timetaken" in GMT and "gradernotes" as HTML only when set), then
    // for each question in number order its "answergiven" rows (one per matching pair in
    // ascending left item, one per chosen choice, else one with the columns of its type) and,
    // except for essays, its "forcecorrect" row. Nothing is changed. NilObjectException, before
    // any row is made, for a record without a quiz.
    QList<std::shared_ptr<DatabaseInsertAction>> WriteToDatabase();
    // Fills the attempt from the current row of studentRows and from every row of the answer
    // and override tables whose "student_id" equals the row's "server_id" (their cursors are left
    // at the end; studentRows' stays). Answers find their question through the quiz's
    // QuestionIndex; a row whose question the quiz does not have is passed over. Any answer row
    // replaces the chosen lists of multiple-select questions. NilObjectException for a missing
    // table, or a record without a quiz that has answer or override rows, and
    // UnsupportedFormatException for a "timetaken" that is no SQL timestamp, raised before the
    // attempt changes. Grader notes that cannot be read leave the notes as they were.
    void loadFromRecords(
        pgSQLRecordSet* studentRows, pgSQLRecordSet* answerRows, pgSQLRecordSet* overrideRows);
    // The two halves of loadFromRecords, for a loader of many students that checks every row
    // before it changes any student: reading, which moves no cursor, and applying, which needs
    // the quiz only when there are answers or overrides.
    static StudentRowValues ReadRecords(
        const pgSQLRecordSet& studentRows, const ChildRows& answerRows, const ChildRows& overrideRows);
    void ApplyRecords(const StudentRowValues& values);

private:
    using MatchMap = QHash<int32_t, int32_t>; // left item to right item

    // The matching answers of one question as texts: element `left` holds the right item in
    // decimal, positions without an entry hold the empty text.
    static QStringList matchDictionaryToArray(const MatchMap& map);
    friend class studentRecordTestAccess;

    // The question at `question` in the quiz, checked.
    const questionRecord& questionAt(int32_t question, const char* operation) const;
    // The number of questions of the record's quiz; NilObjectException without a quiz.
    int32_t questionCount(const char* operation) const;
    // The chosen choices of a multiple-select question, read without storing an empty list (and
    // lent, not copied).
    const QList<int32_t>& chosenChoices(int32_t question) const;
    // DidAnswer for a question already looked up.
    bool didAnswer(const questionRecord& q, int32_t question) const;
    // Whether the question's numeric answer text is a number.
    bool hasNumericAnswer(int32_t question) const;

    // Texts of the summaries and of the display of matching answers.
    static const LocalizedText::Text kStudentRecord_MatchesCorrect;
    static const LocalizedText::Text kStudentRecord_WasMatchedTo;
    static const LocalizedText::Text kStudentRecord_WasNotMatched;
    static const LocalizedText::Text kStudentRecord_SummaryIncorrect;
    static const LocalizedText::Text kStudentRecord_SummaryCorrect;
    static const LocalizedText::Text kStudentRecord_SummaryEssays;
    static const LocalizedText::Text kStudentRecord_SummarySurveys;
    static const LocalizedText::Text kStudentRecord_SummaryPointsEarned;

    QHash<int32_t, int32_t> mMCAnswerGiven;
    QHash<int32_t, QString> mTAAnswerGiven;
    QHash<int32_t, QString> mTGAnswerGiven;
    QHash<int32_t, double> mTGPoints;
    QHash<int32_t, int32_t> mTrueFalseAnswer;
    QHash<int32_t, int32_t> mForceCorrect;
    QHash<int32_t, MatchMap> mMTAnswersGiven;
    QHash<int32_t, QString> mTGNotes;
    QHash<int32_t, std::shared_ptr<integerArray>> mMSAnswersGiven;
    QHash<int32_t, QString> mNMAnswerGiven;
    QHash<int32_t, int32_t> mSVAnswerGiven;
};
