/*
 * Carries a student's record to the tables of a results server and back. Outward, WriteToDatabase
 * turns the record into a list of insert actions: the student's row, then the answers and override
 * of each question in quiz order. Inward, loadFromRecords lets ReadRecords gather the values from
 * three tables and then has ApplyRecords store them. Because gathering does not touch the record,
 * an error while reading leaves the student as it was.
 */
#include "platform/RuntimeException.h"
#include "questions/questionRecord.h"
#include "quiz/Quiz.h"
#include "rtfhtml/FormattedTextForms.h"
#include "server/DatabaseAction.h"
#include "server/RowReading.h"
#include "server/StudentRowValues.h"
#include "server/pgSQLRecordSet.h"
#include "streams/BoxedArrays.h"
#include "students/studentRecord.h"
#include "styledtext/FormattedText.h"

#include <algorithm>

namespace {

// The column that ties answer and override rows to their student. Writing fills it and loading
// searches by it, so both directions depend on the same name.
const QString kStudentRowsParent = QStringLiteral("student_id");

// Starts an answer row with its two references, to the question and to the student; the caller
// adds the columns that fit the question's type.
std::shared_ptr<DatabaseInsertAction> newAnswerRow(IDable* question, IDable* student)
{
    auto action = DatabaseInsertAction::Make(QStringLiteral("answergiven"));
    action->Data->Set(QStringLiteral("question_id"), question);
    action->Data->Set(kStudentRowsParent, student);
    return action;
}

} // namespace

// Builds the actions and returns them without running any. The student's row is first in the list,
// ahead of the rows that refer to the student.
QList<std::shared_ptr<DatabaseInsertAction>> studentRecord::WriteToDatabase()
{
    if (!parent)
        throw NilObjectException(
            QStringLiteral("studentRecord.WriteToDatabase: the record belongs to no quiz."));
    IDable* self = this;
    QList<std::shared_ptr<DatabaseInsertAction>> actions;

    auto studentRow = DatabaseInsertAction::Make(QStringLiteral("resultsstudents"), self);
    RowData& row = *studentRow->Data;
    row.Set(QStringLiteral("results_id"), static_cast<IDable*>(parent));
    row.Set(QStringLiteral("name"), Name);
    row.Set(QStringLiteral("id"), ID);
    row.Set(QStringLiteral("email"), Email);
    // The results server keeps the password as the student typed it.
    row.Set(QStringLiteral("thepassword"), Password);
    row.Set(QStringLiteral("ldap_distinguished_name"), LDAPDistinguishedName);
    // An invalid time or missing notes leave their column out of the row altogether.
    if (TimeTaken.isValid())
        row.Set(QStringLiteral("timetaken"), RowReading::GMTTimestamp(TimeTaken));
    if (GraderNotes)
        row.Set(QStringLiteral("gradernotes"), FormattedTextForms::ToHTML(*GraderNotes));
    actions.append(studentRow);

    const int32_t questions = parent->QuestionCount();
    for (int32_t q = 1; q <= questions; ++q) {
        const std::shared_ptr<questionRecord> question = parent->Question(q);
        IDable* questionID = question.get();
        // The type decides the number of rows: matching gives one per saved pair, multiple select
        // one per choice, and the others exactly one.
        const int32_t type = question->questionType;
        if (type == questionRecord::kMatching) {
            const auto pairs = mMTAnswersGiven.constFind(q);
            if (pairs != mMTAnswersGiven.cend()) {
                // A hash has no order of its own: the pairs go in ascending left item.
                QList<int32_t> lefts = pairs->keys();
                std::sort(lefts.begin(), lefts.end());
                // Saved pairs 1 to 0 and 0 to 2 come out as the rows (0, 2) and (1, 0). A question
                // with nothing saved gives no answer row.
                for (const int32_t left : std::as_const(lefts)) {
                    auto action = newAnswerRow(questionID, self);
                    action->Data->Set(QStringLiteral("match1"), left);
                    action->Data->Set(QStringLiteral("match2"), pairs->value(left));
                    actions.append(action);
                }
            }
        } else if (type == questionRecord::kMultipleSelect) {
            // Read straight from the hash, since MSAnswerGiven would leave an empty list under an
            // unanswered question. The stored pointer may be null, hence the second test.
            const auto chosen = mMSAnswersGiven.constFind(q);
            if (chosen != mMSAnswersGiven.cend() && chosen.value()) {
                for (const int32_t choice : std::as_const(chosen.value()->integers)) {
                    auto action = newAnswerRow(questionID, self);
                    action->Data->Set(QStringLiteral("select_answer_given"), choice);
                    actions.append(action);
                }
            }
        } else {
            // The row is added even when the student gave no answer. For a type that matches no
            // case below, it holds the two references and nothing else.
            auto action = newAnswerRow(questionID, self);
            RowData& answer = *action->Data;
            switch (question->Type()) {
            case questionRecord::kMultipleChoice:
                answer.Set(QStringLiteral("mc_answer_given"), MCAnswerGiven(q));
                break;
            case questionRecord::kFillInTheBlank:
                answer.Set(QStringLiteral("ta_answer_given"), TAAnswerGiven(q));
                break;
            case questionRecord::kEssay:
                answer.Set(QStringLiteral("tg_answer_given"), TGAnswerGiven(q));
                answer.Set(QStringLiteral("tg_notes"), TGNotes(q));
                answer.Set(QStringLiteral("tg_points"), TGPoints(q));
                break;
            case questionRecord::kTrueFalse:
                answer.Set(QStringLiteral("tf_answer_given"), TrueFalseAnswer(q));
                break;
            case questionRecord::kNumeric:
                answer.Set(QStringLiteral("nm_answer_given"), NumericAnswerGiven(q));
                break;
            case questionRecord::kSurvey:
                answer.Set(QStringLiteral("sv_answer_given"), SVAnswerGiven(q));
                break;
            case questionRecord::kMatching:
            case questionRecord::kMultipleSelect:
                // One row per item, written above.
                break;
            }
            actions.append(action);
        }
        // An essay is graded through tg_points in its answer row and gets no override row.
        // Questions of other types get one even when the code is 0.
        if (type != questionRecord::kEssay) {
            auto action = DatabaseInsertAction::Make(QStringLiteral("forcecorrect"));
            action->Data->Set(QStringLiteral("question_id"), questionID);
            action->Data->Set(kStudentRowsParent, self);
            action->Data->Set(QStringLiteral("force_correct"), ForceCorrect(q));
            actions.append(action);
        }
    }
    return actions;
}

// Collects the values from the student table's current row and from the child rows that belong to
// it. Errors name loadFromRecords, the method through which the tables come in.
StudentRowValues studentRecord::ReadRecords(
    const pgSQLRecordSet& studentRows, const ChildRows& answerRows, const ChildRows& overrideRows)
{
    using namespace RowReading;
    // Checked before any field is read. When both tables are missing, the message names the answer
    // table.
    if (!answerRows.IsPresent() || !overrideRows.IsPresent()) {
        throw NilObjectException(
            QStringLiteral("studentRecord.loadFromRecords: the %1 table is nil.")
                .arg(answerRows.IsPresent() ? QStringLiteral("override") : QStringLiteral("answer")));
    }
    const auto field
        = [&studentRows](const char* column) { return studentRows.Field(QString::fromUtf8(column)); };
    StudentRowValues values;
    values.ServerID = Whole(field("server_id"));
    values.Name = field("name");
    values.ID = field("id");
    values.Email = field("email");
    values.Password = field("thepassword");
    values.LDAPDistinguishedName = field("ldap_distinguished_name");
    values.CurrentStatus = Whole(field("status"));
    values.BrowserID = field("browser_user_id");

    const QString timeTaken = field("timetaken");
    // An empty time is allowed and leaves TimeTaken unset, so ApplyRecords keeps the record's own;
    // a text that cannot be read as a time ends the load.
    if (!timeTaken.isEmpty()) {
        const QDateTime gmt = FromGMTTimestamp(timeTaken);
        if (!gmt.isValid()) {
            throw UnsupportedFormatException(
                QStringLiteral("studentRecord.loadFromRecords: \"timetaken\" holds no SQL timestamp."));
        }
        // The server keeps times in GMT; this client holds no connection to one, so the time is
        // shown, and kept, as local time.
        values.TimeTaken = gmt.toLocalTime();
    }
    // A missing column and an empty one differ: without the column the student's notes are kept,
    // while an empty text in it replaces them.
    if (studentRows.HasField(QStringLiteral("gradernotes"))) {
        values.hasGraderNotes = true;
        try {
            values.GraderNotes = std::make_shared<FormattedText>(
                FormattedTextForms::Read(field("gradernotes"), FormattedText::kHTML));
        } catch (const std::exception&) {
            // The HTML reader reads any text; should building the notes fail all the same, the
            // student's notes stay as they were.
            values.hasGraderNotes = false;
        }
    }

    // The server identifier just read picks out this student's rows in both child tables.
    const double id = values.ServerID;
    const pgSQLRecordSet& answers = *answerRows.Table();
    for (const int32_t row : answerRows.RowsOf(id)) {
        const auto text
            = [&answers, row](const char* column) { return answers.FieldAt(row, QString::fromUtf8(column)); };
        // The question's type is not known at this point, so the columns of all types are read
        // from every row, and the flags record whether a match or a choice was present.
        StudentRowValues::Answer answer;
        answer.questionID = Whole(text("question_id"));
        answer.mc = Whole(text("mc_answer_given"));
        const QString match1 = text("match1");
        // Left items count from 0, so the number alone could not tell the first item from an empty
        // column.
        answer.hasMatch = !match1.isEmpty();
        answer.match1 = Whole(match1);
        answer.match2 = Whole(text("match2"));
        answer.ta = text("ta_answer_given");
        answer.nm = text("nm_answer_given");
        answer.tg = text("tg_answer_given");
        answer.tgNotes = text("tg_notes");
        const QString points = text("tg_points");
        // An empty column means not graded, kept as -1 so that it stays apart from an essay graded
        // with 0 points.
        answer.tgPoints = points.isEmpty() ? -1.0 : Number(points);
        answer.tf = Whole(text("tf_answer_given"));
        answer.sv = Whole(text("sv_answer_given"));
        const QString select = text("select_answer_given");
        // A multiple select answer is spread over several rows with one choice in each;
        // ApplyRecords gathers them into one list.
        answer.hasSelect = !select.isEmpty();
        answer.select = Whole(select);
        values.answers.append(answer);
    }
    const pgSQLRecordSet& overrides = *overrideRows.Table();
    for (const int32_t row : overrideRows.RowsOf(id)) {
        values.overrides.append({ Whole(overrides.FieldAt(row, QStringLiteral("question_id"))),
            Whole(overrides.FieldAt(row, QStringLiteral("force_correct"))) });
    }
    return values;
}

// Stores the gathered values in the record. The quiz is needed just to turn question identifiers
// into question numbers, so a student without answer or override rows can be loaded without one.
// The test stands before the first assignment, so its exception leaves the record unchanged.
void studentRecord::ApplyRecords(const StudentRowValues& values)
{
    if (!parent && (!values.answers.isEmpty() || !values.overrides.isEmpty())) {
        throw NilObjectException(QStringLiteral(
            "studentRecord.loadFromRecords: the record belongs to no quiz, so its answers have no "
            "questions."));
    }
    ServerID = values.ServerID;
    Name = values.Name;
    ID = values.ID;
    Email = values.Email;
    Password = values.Password;
    LDAPDistinguishedName = values.LDAPDistinguishedName;
    CurrentStatus = values.CurrentStatus;
    BrowserID = values.BrowserID;
    // Time and notes are replaced only when the rows supplied them; the plain fields above are
    // overwritten even with empty texts.
    if (values.TimeTaken)
        TimeTaken = *values.TimeTaken;
    if (values.hasGraderNotes)
        GraderNotes = values.GraderNotes;

    // Choices are added one at a time below, so lists from before must go first: an old choice 1
    // and a loaded choice 2 would otherwise end up as both. Without answer rows the old lists
    // stay.
    if (!values.answers.isEmpty())
        mMSAnswersGiven = {};
    for (const auto& answer : values.answers) {
        // Translates the server's identifier into the question's number in this quiz; a row for a
        // question the quiz does not have is passed over.
        const int32_t q = parent->QuestionIndex(answer.questionID);
        if (q <= 0)
            continue;
        // The setters run for every type, whatever the question is. When a question has several
        // rows, the later ones overwrite these plain values, while pairs and choices build up from
        // row to row.
        SetMCAnswerGiven(q, answer.mc);
        if (answer.hasMatch)
            SetMTAnswerGiven(q, answer.match1, answer.match2);
        SetTAAnswerGiven(q, answer.ta);
        SetNumericAnswerGiven(q, answer.nm);
        SetTGAnswerGiven(q, answer.tg);
        SetTGNotes(q, answer.tgNotes);
        SetTGPoints(q, answer.tgPoints);
        SetTrueFalseAnswer(q, answer.tf);
        SetSVAnswerGiven(q, answer.sv);
        if (answer.hasSelect) {
            // A chosen list is a set, each choice once, as the answer record's reader keeps it
            // too: an answer whose numbers may repeat belongs in another map.
            const std::shared_ptr<integerArray> chosen = MSAnswerGiven(q);
            // The pointer shares the list held by the record, so appending here changes the stored
            // answer. The test drops a choice that arrives twice.
            if (!chosen->integers.contains(answer.select))
                chosen->integers.append(answer.select);
        }
    }
    // A question without an override row keeps the code it already had.
    for (const auto& overrideRow : values.overrides) {
        const int32_t q = parent->QuestionIndex(overrideRow.questionID);
        if (q > 0)
            SetForceCorrect(q, overrideRow.forceCorrect);
    }
}

// Loads the student on the current row of the student table, whose position is not moved here; the
// two child tables are searched for the rows that belong to that student.
void studentRecord::loadFromRecords(
    pgSQLRecordSet* studentRows, pgSQLRecordSet* answerRows, pgSQLRecordSet* overrideRows)
{
    if (!studentRows)
        throw NilObjectException(QStringLiteral("studentRecord.loadFromRecords: the student table is nil."));
    // Reading has to finish before anything is applied, so that a bad time or a missing table
    // cannot leave the student half loaded.
    const StudentRowValues values = ReadRecords(
        *studentRows, ChildRows(answerRows, kStudentRowsParent), ChildRows(overrideRows, kStudentRowsParent));
    ApplyRecords(values);
    // ReadRecords has thrown by now if either table is missing, so both pointers can be used. The
    // cursors are moved after a successful load; an exception above skips this step.
    answerRows->MoveToEnd();
    overrideRows->MoveToEnd();
}
