/*
 * Checks both directions between a student's attempt and the database: the insert actions that
 * WriteToDatabase returns, and the record that loadFromRecords fills from a student, an answer and
 * an override table. The writing tests build a quiz with chosen question types, set answers and
 * compare the actions by position, because the student row comes first and the questions follow in
 * order. The reading tests feed tables of plain text, whose cells are matched to the student and
 * the questions by server identifier. The last test shows that bad input is refused while the
 * record is still unchanged.
 */
#include "questions/questionRecord.h"
#include "quiz/Quiz.h"
#include "server/DatabaseAction.h"
#include "server/RowReading.h"
#include "server/RowTestHelpers.h"
#include "streams/BoxedArrays.h"
#include "students/studentRecord.h"
#include "styledtext/FormattedText.h"
#include "styledtext/FormattedTextRun.h"

#include <QTimeZone>
#include <gtest/gtest.h>
#include <limits>

using RowTests::Column;
using RowTests::ColumnNames;
using RowTests::Names;
using RowTests::Raised;
using RowTests::SecretEquals;
using RowTests::Table;
using RowTests::Tables;

namespace {

// A quiz whose questions have the given types; question n has the server identifier 100 + n.
std::unique_ptr<Quiz> quizOfTypes(std::initializer_list<int32_t> types)
{
    auto quiz = std::make_unique<Quiz>();
    for (const int32_t type : types) {
        const auto question = quiz->AddQuestion();
        question->questionType = type;
        // The reading tests rely on this numbering: "101" in an answer table means question 1, and
        // "999" matches no question.
        question->ServerID = 100 + question->index;
    }
    return quiz;
}

// Copies the chosen options in their stored order, so a comparison checks order and repeats as
// well as content.
QList<int32_t> chosen(studentRecord& student, int32_t question)
{
    return student.MSAnswerGiven(question)->integers;
}

// The first two names must stay in front because answerRow fills them by position. The others are
// looked up by name and may be moved.
const QStringList kAnswerFields = Names({ "student_id", "question_id", "mc_answer_given", "match1", "match2",
    "ta_answer_given", "nm_answer_given", "tg_answer_given", "tg_notes", "tg_points", "tf_answer_given",
    "sv_answer_given", "select_answer_given" });

// An answer row of the server: the student, the question and the columns the writer filled.
QStringList answerRow(const char* student, const char* question,
    std::initializer_list<std::pair<const char*, const char*>> values)
{
    QStringList row(kAnswerFields.size());
    row[0] = QString::fromUtf8(student);
    row[1] = QString::fromUtf8(question);
    // Columns that are not passed stay empty. A name missing from kAnswerFields would give the
    // index -1, which is no position in the row, so only names from that list may be used.
    for (const auto& [column, value] : values)
        row[kAnswerFields.indexOf(QString::fromUtf8(column))] = QString::fromUtf8(value);
    return row;
}

} // namespace

TEST(StudentRowsWriting, TheStudentRowCarriesTheIdentityAndThePasswordAsHeld)
{
    // With no questions in the quiz, the student row is the only action.
    auto quiz = quizOfTypes({});
    const auto student = quiz->AddStudent();
    student->Name = QStringLiteral("Ada Lovelace");
    student->ID = QStringLiteral("s-17");
    student->Email = QStringLiteral("ada@school.test");
    student->Password = QStringLiteral("n0t-sh0wn");
    student->LDAPDistinguishedName = QStringLiteral("uid=ada,dc=school,dc=test");
    student->BrowserID = QStringLiteral("browser");
    student->CurrentStatus = -1;
    const auto actions = student->WriteToDatabase();
    ASSERT_EQ(actions.size(), 1);
    const DatabaseInsertAction& row = *actions.at(0);
    EXPECT_EQ(row.TableName, QStringLiteral("resultsstudents"));
    EXPECT_EQ(row.DestID, student.get());
    // BrowserID and CurrentStatus are set above but get no column, although loading does read both
    // from the student table. The time and the grader notes were not set, so their columns are
    // left out too.
    EXPECT_EQ(ColumnNames(row),
        Names({ "results_id", "name", "id", "email", "thepassword", "ldap_distinguished_name" }));
    EXPECT_EQ(Column(row, "results_id"), RowValue(static_cast<IDable*>(quiz.get())));
    EXPECT_EQ(Column(row, "name"), RowValue(QStringLiteral("Ada Lovelace")));
    EXPECT_EQ(Column(row, "id"), RowValue(QStringLiteral("s-17")));
    EXPECT_EQ(Column(row, "email"), RowValue(QStringLiteral("ada@school.test")));
    EXPECT_TRUE(SecretEquals(row, "thepassword", QStringLiteral("n0t-sh0wn")))
        << "the password column differs";
    EXPECT_EQ(Column(row, "ldap_distinguished_name"), RowValue(QStringLiteral("uid=ada,dc=school,dc=test")));

    // A record made on its own has no quiz for results_id to refer to, so writing raises an
    // exception and gives no row.
    studentRecord orphan;
    EXPECT_EQ(Raised([&] { orphan.WriteToDatabase(); }),
        QStringLiteral("NilObjectException studentRecord.WriteToDatabase: the record belongs to no quiz."));
}

TEST(StudentRowsWriting, TimeTakenGoesInGMTByTheOffsetInForceAtThatDate)
{
    // The offset is the one of the date itself: 10:15 in Berlin is 08:15 GMT in July and 09:15 in
    // January. Other cases cross a border of the calendar, such as 22:00 on 31 December at -3:30,
    // which is 01:30 on 1 January of the next year.
    const struct
    {
        const char* zone;
        QDate date;
        QTime time;
        const char* gmt;
    } cases[] = {
        { "Europe/Berlin", QDate(2024, 7, 10), QTime(10, 15), "2024-07-10 08:15:00" }, // summer time, +2
        { "Europe/Berlin", QDate(2024, 1, 10), QTime(10, 15), "2024-01-10 09:15:00" }, // winter time, +1
        { "Europe/Berlin", QDate(2024, 3, 1), QTime(0, 30, 30), "2024-02-29 23:30:30" }, // back a day
        { "Asia/Kolkata", QDate(2024, 5, 2), QTime(10, 15), "2024-05-02 04:45:00" }, // a half-hour zone
        { "Asia/Kathmandu", QDate(2024, 5, 2), QTime(0, 10), "2024-05-01 18:25:00" }, // +5:45
        { "America/St_Johns", QDate(2023, 12, 31), QTime(22, 0), "2024-01-01 01:30:00" }, // -3:30
    };
    for (const auto& c : cases) {
        const QTimeZone zone(c.zone);
        // The zone data comes from the platform, so a missing zone stops the test here before it
        // can show up as a wrong time.
        ASSERT_TRUE(zone.isValid()) << c.zone;
        auto quiz = quizOfTypes({});
        const auto student = quiz->AddStudent();
        const QDateTime taken(c.date, c.time, zone);
        student->TimeTaken = taken;
        const auto row = student->WriteToDatabase().at(0);
        // The time column is added after the fixed ones, and only when a time is set, so it is
        // looked for at the end.
        EXPECT_EQ(ColumnNames(*row).last(), QStringLiteral("timetaken"));
        EXPECT_EQ(Column(*row, "timetaken"), RowValue(QString::fromUtf8(c.gmt))) << c.zone;
        EXPECT_EQ(student->TimeTaken, taken);

        // Read back, the time is the same moment, in local time.
        const auto rows = Table(Names({ "timetaken" }), { { QString::fromUtf8(c.gmt) } });
        studentRecord loaded;
        // The loaded record belongs to no quiz. That is accepted because this table has no rows
        // and serves as both the answers and the overrides; with answer rows the same record would
        // be refused.
        const auto none = Table(kAnswerFields);
        loaded.loadFromRecords(rows.get(), none.get(), none.get());
        // QDateTime equality compares moments whatever zone they are expressed in, so the zone of
        // the loaded time needs the separate check that follows.
        EXPECT_EQ(loaded.TimeTaken, taken) << c.zone;
        EXPECT_EQ(loaded.TimeTaken.timeSpec(), Qt::LocalTime) << c.zone;
    }
}

TEST(StudentRowsWriting, EachQuestionGivesTheAnswerRowsOfItsTypeThenItsOverride)
{
    // Question 9 is of a type the program does not know.
    auto quiz = quizOfTypes({ 1, 2, 3, 4, 5, 6, 7, 8, questionRecord::kLastType + 1, 5, 6 });
    const auto student = quiz->AddStudent();
    student->SetMCAnswerGiven(1, 3);
    student->SetTAAnswerGiven(2, QStringLiteral("Paris"));
    student->SetTGAnswerGiven(3, QStringLiteral("An essay"));
    student->SetTGNotes(3, QStringLiteral("Good"));
    student->SetTGPoints(3, 2.5);
    student->SetTrueFalseAnswer(4, 2);
    // The matches are set in the order 2, 0, 1 but are expected in the order 0, 1, 2, so the
    // writer sorts them by item. The choices of question 6 keep the order in which they are held,
    // 4 before 1.
    student->SetMTAnswerGiven(5, 2, 0);
    student->SetMTAnswerGiven(5, 0, -1);
    student->SetMTAnswerGiven(5, 1, 2);
    student->MSAnswerGiven(6)->integers = { 4, 1 };
    student->SetNumericAnswerGiven(7, QStringLiteral("9.81"));
    student->SetSVAnswerGiven(8, 0);
    student->SetForceCorrect(1, 150);
    student->SetForceCorrect(3, 1); // an essay has no override row
    // Action 0 is the student. Most questions then take two actions, an answer and an override.
    // Question 3 takes one (5), question 5 takes three matches and an override (8 to 11), question
    // 6 takes two choices and an override (12 to 14), and questions 10 and 11 take their overrides
    // alone (21 and 22).
    const auto actions = student->WriteToDatabase();
    EXPECT_EQ(Tables(actions),
        Names({ "resultsstudents", "answergiven", "forcecorrect", "answergiven", "forcecorrect",
            "answergiven", "answergiven", "forcecorrect", "answergiven", "answergiven", "answergiven",
            "forcecorrect", "answergiven", "answergiven", "forcecorrect", "answergiven", "forcecorrect",
            "answergiven", "forcecorrect", "answergiven", "forcecorrect", "forcecorrect", "forcecorrect" }));

    // The index is the position in the action list, so an added or removed row moves the indexes
    // after it. Question 9 has no column name because its row holds just the two references.
    const struct
    {
        int index;
        int question;
        const char* column;
        RowValue value;
    } answers[] = {
        { 1, 1, "mc_answer_given", RowValue(3) },
        { 3, 2, "ta_answer_given", RowValue(QStringLiteral("Paris")) },
        { 5, 3, "tg_answer_given", RowValue(QStringLiteral("An essay")) },
        { 6, 4, "tf_answer_given", RowValue(2) },
        { 8, 5, "match1", RowValue(0) },
        { 9, 5, "match1", RowValue(1) },
        { 10, 5, "match1", RowValue(2) },
        { 12, 6, "select_answer_given", RowValue(4) },
        { 13, 6, "select_answer_given", RowValue(1) },
        { 15, 7, "nm_answer_given", RowValue(QStringLiteral("9.81")) },
        { 17, 8, "sv_answer_given", RowValue(0) },
        { 19, 9, nullptr, RowValue() },
    };
    for (const auto& a : answers) {
        const DatabaseInsertAction& row = *actions.at(a.index);
        // An answer row starts with the references to question and student. The essay replaces the
        // whole list because it has three columns of its own, and a match adds match2 after
        // match1.
        QStringList expected = Names({ "question_id", "student_id" });
        if (a.column)
            expected.append(QString::fromUtf8(a.column));
        if (a.question == 3)
            expected = Names({ "question_id", "student_id", "tg_answer_given", "tg_notes", "tg_points" });
        if (a.question == 5)
            expected.append(QStringLiteral("match2"));
        EXPECT_EQ(ColumnNames(row), expected) << a.index;
        EXPECT_EQ(
            Column(row, "question_id"), RowValue(static_cast<IDable*>(quiz->Question(a.question).get())));
        EXPECT_EQ(Column(row, "student_id"), RowValue(static_cast<IDable*>(student.get())));
        if (a.column) {
            EXPECT_EQ(Column(row, a.column), a.value) << a.index;
        }
        // An answer row names no object in DestID, while the student row points at its student.
        EXPECT_EQ(row.DestID, nullptr);
    }
    EXPECT_EQ(Column(*actions.at(5), "tg_notes"), RowValue(QStringLiteral("Good")));
    EXPECT_EQ(Column(*actions.at(5), "tg_points"), RowValue(2.5));
    // Item 0 was set to -1 and still gets its row, so a match recorded as -1 is written and not
    // skipped.
    EXPECT_EQ(Column(*actions.at(8), "match2"), RowValue(-1));
    EXPECT_EQ(Column(*actions.at(10), "match2"), RowValue(0));
    EXPECT_EQ(ColumnNames(*actions.at(2)), Names({ "question_id", "student_id", "force_correct" }));
    // The override is written as held, 150 included. Question 2 has none set, and its row carries
    // 0.
    EXPECT_EQ(Column(*actions.at(2), "force_correct"), RowValue(150));
    EXPECT_EQ(Column(*actions.at(4), "force_correct"), RowValue(0));
    // Writing stored no empty answer for the unanswered multiple-select question 11.
    EXPECT_EQ(student->StoredQuestions(studentRecord::AnswerMap::MSAnswersGiven), QList<int32_t>({ 6 }));
}

TEST(StudentRowsWriting, UnansweredQuestionsStillGiveTheirRowsWithTheNoAnswerValues)
{
    // A multiple-choice question and an essay, both untouched. The essay again has no override
    // row, which leaves four actions.
    auto quiz = quizOfTypes({ 1, 3 });
    const auto student = quiz->AddStudent();
    const auto actions = student->WriteToDatabase();
    EXPECT_EQ(Tables(actions), Names({ "resultsstudents", "answergiven", "forcecorrect", "answergiven" }));
    EXPECT_EQ(Column(*actions.at(1), "mc_answer_given"), RowValue(0));
    EXPECT_EQ(Column(*actions.at(2), "force_correct"), RowValue(0));
    EXPECT_EQ(Column(*actions.at(3), "tg_answer_given"), RowValue(QString()));
    // Points of -1 stand for an essay that has not been graded, which keeps it apart from one
    // graded with 0.
    EXPECT_EQ(Column(*actions.at(3), "tg_points"), RowValue(-1.0));
}

TEST(StudentRowsWriting, GraderNotesGoAsHTML)
{
    auto quiz = quizOfTypes({});
    const auto student = quiz->AddStudent();
    student->GraderNotes
        = std::make_shared<FormattedText>(QStringLiteral("Well done"), FormattedText::kPlainText);
    // The text starts out as a single run, so the underline covers all of "Well done". The
    // appended run is not underlined, so the tag must close before it, and its "&" must be written
    // as "&amp;".
    student->GraderNotes->StyleRuns().at(0)->Underline = true;
    student->GraderNotes->StyleRuns().append(std::make_shared<FormattedTextRun>(QStringLiteral(" & more")));
    const auto row = student->WriteToDatabase().at(0);
    EXPECT_EQ(Column(*row, "gradernotes"), RowValue(QStringLiteral("<u>Well done</u> &amp; more")));
}

TEST(StudentRowsReading, TheStudentRowAndItsAnswersAndOverridesFillTheAttempt)
{
    auto quiz = quizOfTypes({ 1, 2, 3, 4, 5, 6, 7, 8 });
    const auto student = quiz->AddStudent();
    student->MSAnswerGiven(3)->integers = { 9 }; // dropped: the student has answer rows
    student->SetTAAnswerGiven(8, QStringLiteral("kept")); // no row names question 8's typed answer
    // Time and grader notes have no column in this table, so both must still be unset after
    // loading. The status lies below the int32_t range and is read as the lowest value.
    const auto students = Table(Names({ "server_id", "name", "id", "email", "thepassword",
                                    "ldap_distinguished_name", "status", "browser_user_id" }),
        { { "7", "Ada", "s-1", "ada@school.test", "secret", "uid=ada", "-99999999999", "b-1" } });
    // Rows are matched to the student by number, so "7.0" counts as 7 and the row of student 8 is
    // passed over. A row whose question the quiz does not have is skipped without an error.
    const auto answers = Table(kAnswerFields,
        {
            answerRow("7", "101", { { "mc_answer_given", "2" } }),
            answerRow("7.0", "102", { { "ta_answer_given", "Paris" } }),
            answerRow("7", "103",
                { { "tg_answer_given", "Essay" }, { "tg_notes", "Fine" }, { "tg_points", "2.5" } }),
            answerRow("7", "104", { { "tf_answer_given", "1" } }),
            answerRow("7", "105", { { "match1", "0" }, { "match2", "-1" } }),
            answerRow("7", "105", { { "match1", "2" }, { "match2", "1" } }),
            answerRow("7", "106", { { "select_answer_given", "3" } }),
            answerRow("7", "106", { { "select_answer_given", "1" } }),
            answerRow("7", "106", { { "select_answer_given", "3" } }),
            answerRow("7", "107", { { "nm_answer_given", "9.81" } }),
            answerRow("7", "108", { { "sv_answer_given", "2" } }),
            answerRow("8", "101", { { "mc_answer_given", "4" } }), // another student
            answerRow("7", "999", { { "mc_answer_given", "4" } }), // a question the quiz does not have
        });
    // Overrides are matched in the same way: the row of student 8 must leave question 2 at 0, and
    // question 555 is skipped. The value 150 is taken as it is.
    const auto overrides = Table(Names({ "student_id", "question_id", "force_correct" }),
        { { "7", "101", "1" }, { "8", "102", "2" }, { "7", "104", "150" }, { "7", "555", "2" } });

    student->loadFromRecords(students.get(), answers.get(), overrides.get());
    EXPECT_EQ(student->ServerID, 7);
    EXPECT_EQ(student->Name, QStringLiteral("Ada"));
    EXPECT_EQ(student->ID, QStringLiteral("s-1"));
    EXPECT_EQ(student->Email, QStringLiteral("ada@school.test"));
    EXPECT_TRUE(student->Password == QStringLiteral("secret")) << "the password differs";
    EXPECT_EQ(student->LDAPDistinguishedName, QStringLiteral("uid=ada"));
    EXPECT_EQ(student->CurrentStatus, std::numeric_limits<int32_t>::min());
    EXPECT_EQ(student->BrowserID, QStringLiteral("b-1"));
    EXPECT_FALSE(student->TimeTaken.isValid());
    EXPECT_EQ(student->GraderNotes, nullptr);

    EXPECT_EQ(student->MCAnswerGiven(1), 2);
    EXPECT_EQ(student->TAAnswerGiven(2), QStringLiteral("Paris"));
    EXPECT_EQ(student->TGAnswerGiven(3), QStringLiteral("Essay"));
    EXPECT_EQ(student->TGNotes(3), QStringLiteral("Fine"));
    EXPECT_EQ(student->TGPoints(3), 2.5);
    EXPECT_EQ(student->TGPoints(1), -1); // an empty "tg_points" is not graded
    EXPECT_EQ(student->TrueFalseAnswer(4), 1);
    // A match row pairs the item in match1 with its answer in match2, so the two rows of question
    // 5 fill items 0 and 2 and the order of the rows does not matter.
    EXPECT_EQ(student->MTAnswerGiven(5, 0), -1);
    EXPECT_EQ(student->MTAnswerGiven(5, 2), 1);
    EXPECT_EQ(student->MatchesAnswered(5), 0); // the question has no items of its own
    // Choices are collected in row order and a repeated one is added once: the rows 3, 1, 3 give 3
    // and 1.
    EXPECT_EQ(chosen(*student, 6), QList<int32_t>({ 3, 1 }));
    // Question 3 has an answer row, but its select_answer_given is empty, so the old choice 9 is
    // dropped and nothing takes its place.
    EXPECT_EQ(chosen(*student, 3), QList<int32_t>());
    EXPECT_EQ(student->NumericAnswerGiven(7), QStringLiteral("9.81"));
    EXPECT_EQ(student->SVAnswerGiven(8), 2);
    // Every row sets every kind of answer of its question: the multiple-choice row set the
    // survey answer to 0, and question 8's row emptied its typed answer.
    EXPECT_EQ(student->SVAnswerGiven(1), 0);
    EXPECT_EQ(student->MCAnswerGiven(5), 0);
    EXPECT_EQ(student->TAAnswerGiven(8), QString());
    EXPECT_EQ(student->ForceCorrect(1), 1);
    EXPECT_EQ(student->ForceCorrect(2), 0);
    EXPECT_EQ(student->ForceCorrect(4), 150);
    // The student is read from the current row without moving on, so the caller steps from one
    // student to the next. The answer and override tables are run through to their end.
    EXPECT_FALSE(students->IsEOF()) << "the student table's cursor stays";
    EXPECT_TRUE(answers->IsEOF());
    EXPECT_TRUE(overrides->IsEOF());
}

TEST(StudentRowsReading, WithoutAnswerRowsTheChosenListsStay)
{
    auto quiz = quizOfTypes({ 6 });
    const auto student = quiz->AddStudent();
    student->MSAnswerGiven(1)->integers = { 2 };
    const auto students = Table(Names({ "server_id" }), { { "3" } });
    // The table has a row, but it belongs to student 4. Old choices are therefore cleared only
    // when a row of this student is found, not whenever the table holds rows.
    const auto answers = Table(kAnswerFields, { answerRow("4", "101", { { "select_answer_given", "1" } }) });
    const auto overrides = Table(Names({ "student_id", "question_id", "force_correct" }));
    student->loadFromRecords(students.get(), answers.get(), overrides.get());
    EXPECT_EQ(chosen(*student, 1), QList<int32_t>({ 2 }));

    // A row without "student_id" belongs to the student whose identifier is 0.
    const auto unnamed = Table(Names({ "server_id" }), { { "" } });
    const auto anonymous = Table(kAnswerFields, { answerRow("", "101", { { "select_answer_given", "5" } }) });
    student->loadFromRecords(unnamed.get(), anonymous.get(), overrides.get());
    EXPECT_EQ(student->ServerID, 0);
    // An empty identifier reads as 0 on both sides, so this time the row matches and the earlier
    // choice 2 gives way to 5.
    EXPECT_EQ(chosen(*student, 1), QList<int32_t>({ 5 }));
}

TEST(StudentRowsReading, TimesAndGraderNotesChangeOnlyWhenTheirColumnsHoldThem)
{
    auto quiz = quizOfTypes({});
    const auto student = quiz->AddStudent();
    const QDateTime before(QDate(2020, 1, 2), QTime(3, 4, 5));
    student->TimeTaken = before;
    student->GraderNotes = std::make_shared<FormattedText>(QStringLiteral("old"), FormattedText::kPlainText);
    const auto none = Table(kAnswerFields);
    const auto noOverrides = Table(Names({ "student_id", "question_id", "force_correct" }));

    // Neither column exists here, so the earlier time and notes must both survive the load.
    const auto absent = Table(Names({ "server_id" }), { { "1" } });
    student->loadFromRecords(absent.get(), none.get(), noOverrides.get());
    EXPECT_EQ(student->TimeTaken, before);
    ASSERT_NE(student->GraderNotes, nullptr);
    EXPECT_EQ(student->GraderNotes->Text(), QStringLiteral("old"));

    // An empty time keeps the time; an empty notes column gives notes without runs.
    const auto empty = Table(Names({ "server_id", "timetaken", "gradernotes" }), { { "1", "", "" } });
    student->loadFromRecords(empty.get(), none.get(), noOverrides.get());
    EXPECT_EQ(student->TimeTaken, before);
    ASSERT_NE(student->GraderNotes, nullptr);
    // An empty column still counts as present for the notes, so "old" is gone, whereas the empty
    // time above changed nothing.
    EXPECT_TRUE(student->GraderNotes->StyleRuns().isEmpty());

    // Four spellings are accepted: a fraction, which is dropped, a "T" between date and time, a
    // time without seconds, and a date alone, which means midnight. All are taken as GMT.
    const auto formats = Table(Names({ "timetaken" }),
        { { "2024-05-02 04:45:00.123456" }, { "2024-05-02T04:45:00" }, { "2024-05-02 04:45" },
            { "2024-05-02" } });
    const QDateTime expected[] = { QDateTime(QDate(2024, 5, 2), QTime(4, 45), QTimeZone::utc()),
        QDateTime(QDate(2024, 5, 2), QTime(4, 45), QTimeZone::utc()),
        QDateTime(QDate(2024, 5, 2), QTime(4, 45), QTimeZone::utc()),
        QDateTime(QDate(2024, 5, 2), QTime(0, 0), QTimeZone::utc()) };
    for (const QDateTime& moment : expected) {
        student->loadFromRecords(formats.get(), none.get(), noOverrides.get());
        EXPECT_EQ(student->TimeTaken, moment) << formats->Field(QStringLiteral("timetaken")).toStdString();
        // Loading leaves the cursor where it is, so the loop moves it to keep the table in step
        // with the expected times.
        formats->MoveNext();
    }
}

TEST(StudentRowsReading, GraderNotesInAnyHTMLAreReadAsFarAsTheyGoAndReplaceTheNotes)
{
    auto quiz = quizOfTypes({});
    const auto student = quiz->AddStudent();
    const auto none = Table(kAnswerFields);
    // Notes as the writer leaves them, and notes whose markup never closes and that hold an
    // unknown reference and a stray ">": each is read into styled text in place of the old notes,
    // and the rest of the row is applied with them.
    const auto rows = Table(Names({ "server_id", "name", "gradernotes" }),
        { { "1", "Written", "<b>Good</b><span style='color: #008000; '> work</span>" },
            { "2", "Broken", "<b>open &bogus; 2 > 1 <i>still" } });
    // Bold is looked up in the first run, italic and colour in the last. For "Written" the last
    // run is " work" in #008000, which is 0, 128, 0. For "Broken" the unknown reference vanishes
    // and leaves two spaces, the stray ">" stays as text, and the unclosed italic still reaches
    // the last run.
    const struct
    {
        const char* name;
        QString text;
        bool bold;
        bool italic;
        QColor color;
    } expected[] = {
        { "Written", QStringLiteral("Good work"), true, false, QColor(0, 128, 0) },
        { "Broken", QStringLiteral("open  2 > 1 still"), true, true, QColor(0, 0, 0) },
    };
    for (const auto& e : expected) {
        // The old notes are put back for each row, so notes that were not replaced would show up
        // as "old".
        student->GraderNotes
            = std::make_shared<FormattedText>(QStringLiteral("old"), FormattedText::kPlainText);
        student->loadFromRecords(rows.get(), none.get(), none.get());
        EXPECT_EQ(student->Name, QString::fromUtf8(e.name));
        ASSERT_NE(student->GraderNotes, nullptr) << e.name;
        const FormattedText& notes = *student->GraderNotes;
        EXPECT_EQ(notes.Text(), e.text) << e.name;
        ASSERT_FALSE(notes.StyleRuns().isEmpty()) << e.name;
        EXPECT_EQ(notes.StyleRuns().first()->Bold, e.bold) << e.name;
        EXPECT_EQ(notes.StyleRuns().last()->Italic, e.italic) << e.name;
        EXPECT_EQ(notes.StyleRuns().last()->TextColor, e.color) << e.name;
        rows->MoveNext();
    }
}

TEST(StudentRowsReading, MissingTablesBadTimesAndAMissingQuizAreRefusedBeforeTheStudentChanges)
{
    auto quiz = quizOfTypes({ 1 });
    const auto students = Table(Names({ "server_id", "name" }), { { "2", "New" } });
    // A text that is no timestamp is refused, unlike an empty one, which just keeps the time
    // already held.
    const auto badTime = Table(Names({ "server_id", "name", "timetaken" }), { { "2", "New", "yesterday" } });
    const auto answers = Table(kAnswerFields, { answerRow("2", "101", { { "mc_answer_given", "1" } }) });
    const auto overrides = Table(Names({ "student_id", "question_id", "force_correct" }));
    // Each case has a single thing wrong, so the message shows which check was met. The case
    // without a quiz needs an answer table that holds a row, since a record without a quiz may be
    // loaded from empty tables.
    const struct
    {
        const char* what;
        bool withQuiz;
        std::shared_ptr<pgSQLRecordSet> students, answers, overrides;
        QString outcome;
    } cases[] = {
        { "no student table", true, nullptr, answers, overrides,
            QStringLiteral("NilObjectException studentRecord.loadFromRecords: the student table is nil.") },
        { "no answer table", true, students, nullptr, overrides,
            QStringLiteral("NilObjectException studentRecord.loadFromRecords: the answer table is nil.") },
        { "no override table", true, students, answers, nullptr,
            QStringLiteral("NilObjectException studentRecord.loadFromRecords: the override table is nil.") },
        { "a time that is no timestamp", true, badTime, answers, overrides,
            QStringLiteral(
                "UnsupportedFormatException studentRecord.loadFromRecords: \"timetaken\" holds no SQL "
                "timestamp.") },
        { "answers without a quiz", false, students, answers, overrides,
            QStringLiteral(
                "NilObjectException studentRecord.loadFromRecords: the record belongs to no quiz, so its "
                "answers have no questions.") },
    };
    for (const auto& c : cases) {
        studentRecord orphan;
        // Both branches are existing objects, so the reference names the record itself and not a
        // copy. It outlives the pointer that AddStudent returns and so relies on the quiz keeping
        // the student.
        studentRecord& student = c.withQuiz ? *quiz->AddStudent() : orphan;
        student.Name = QStringLiteral("Old");
        // The identifier equals the one in the tables, so the answer row would match and turn
        // answer 3 into 1 if loading got that far. The name "New" would likewise reveal a student
        // row applied before the refusal.
        student.ServerID = 2;
        student.SetMCAnswerGiven(1, 3);
        EXPECT_EQ(
            Raised([&] { student.loadFromRecords(c.students.get(), c.answers.get(), c.overrides.get()); }),
            c.outcome)
            << c.what;
        EXPECT_EQ(student.Name, QStringLiteral("Old")) << c.what;
        EXPECT_EQ(student.MCAnswerGiven(1), 3) << c.what;
    }
}
