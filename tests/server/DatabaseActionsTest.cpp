/*
 * Pins down the rows meant for the results server, from their making to the bound statement. A
 * DatabaseInsertAction names a table, shares a RowData of columns, and links to the object it
 * stands for and to its parents. GetSize, HasBlankIDField and PrepareInsert read those parents
 * only when called, so a parent must still exist by then, and must have its identifier before the
 * statement is prepared. The remaining tests cover the cursor over a result table, the notifier's
 * optional handlers, and the list of tables and columns that names are checked against.
 */
#include "platform/RuntimeException.h"
#include "questions/questionRecord.h"
#include "questions/resource.h"
#include "quiz/Quiz.h"
#include "server/BoundInsert.h"
#include "server/DatabaseAction.h"
#include "server/EventNotifier.h"
#include "server/ResultsServerTables.h"
#include "server/RowTestHelpers.h"
#include "server/pgSQLRecordSet.h"
#include "students/EvaluationEntry.h"
#include "students/LDAPInfo.h"
#include "students/StudentEntry.h"
#include "students/StudentList.h"
#include "students/studentRecord.h"
#include "util/InvalidParameterException.h"

#include <functional>
#include <gtest/gtest.h>

using RowTests::Column;
using RowTests::Parent;
using RowTests::Raised;
using RowTests::Table;

namespace {

// The row of a text attachment of a question: 13 + 10 + 14 + 33 + (16 + the identifier's text).
DatabaseInsertAction textAttachmentRow(Parent& question)
{
    DatabaseInsertAction action;
    action.TableName = QStringLiteral("textresources");
    // A column counts the bytes of its name, 5 more, and its value's share. An integer's share is
    // 0, so rtype gives 5 + 5 = 10.
    action.Data->Set(QStringLiteral("rtype"), 3);
    action.Data->Set(QStringLiteral("name"), QStringLiteral("Notes"));
    // A text's share is its length in bytes: 8 + 5 + 20 = 33.
    action.Data->Set(QStringLiteral("textdata"), QStringLiteral("twenty bytes of text"));
    // The row keeps a link to the caller's object, which therefore has to live as long as the
    // returned action is measured.
    action.Data->Set(QStringLiteral("question_id"), &question);
    return action;
}

} // namespace

// The fixed part is 13 + 10 + 14 + 33 + 16 = 86 and the identifier's digits come on top: 57 gives
// 88, and -12 gives 89 because its sign counts. Only 0 is blank; a negative identifier is taken as
// a row that exists.
TEST(DatabaseInsertAction, SizeAndBlankParentFollowTheParentsIdentifier)
{
    const struct
    {
        int32_t parentID;
        int32_t size;
        bool blank;
    } cases[] = { { 57, 88, false }, { 0, 87, true }, { -12, 89, false }, { 2147483647, 96, false } };
    for (const auto& c : cases) {
        Parent question(c.parentID);
        const DatabaseInsertAction action = textAttachmentRow(question);
        EXPECT_EQ(action.GetSize(), c.size) << c.parentID;
        EXPECT_EQ(action.HasBlankIDField(), c.blank) << c.parentID;
    }
    // The action holds the parent itself: once it has its row, the same action counts that row.
    Parent question(0);
    const DatabaseInsertAction action = textAttachmentRow(question);
    EXPECT_TRUE(action.HasBlankIDField());
    question.SetServerID(4711, 0);
    EXPECT_FALSE(action.HasBlankIDField());
    // The identifier grew from one digit to four, so the size went from 87 to 90 without the
    // action being touched.
    EXPECT_EQ(action.GetSize(), 90);
}

// Rows are made now and sent later; a row kept past the model objects it names (its quiz, its
// question, the object it stands for) must refuse to be measured or sent rather than read them
// after they are gone.
TEST(DatabaseInsertAction, ARowKeptPastTheObjectsItNamesRefusesInsteadOfReadingThem)
{
    const struct
    {
        const char* name;
        // Builds a model in local variables and returns only its rows. By the time the caller has
        // them, the quiz, question, student or roster they link to has been destroyed.
        std::function<DatabaseInsertActions()> rowsOfAGoneModel;
    } cases[] = {
        { "question",
            [] {
                Quiz quiz;
                const auto question = quiz.AddQuestion();
                question->questionType = questionRecord::kMultipleChoice;
                question->SetChoice(1, QStringLiteral("A"));
                return question->WriteToDatabase(false);
            } },
        { "question attachment",
            [] {
                Quiz quiz;
                const auto question = quiz.AddQuestion();
                auto link = std::make_shared<resource>();
                link->type = resource::kWebLink;
                link->myWebLink = QStringLiteral("https://example.test/");
                return DatabaseInsertActions { link->WriteToDatabase(*question) };
            } },
        { "student",
            [] {
                Quiz quiz;
                quiz.AddQuestion()->questionType = questionRecord::kFillInTheBlank;
                const auto student = quiz.AddStudent();
                student->SetTAAnswerGiven(1, QStringLiteral("Paris"));
                student->SetForceCorrect(1, 1);
                return student->WriteToDatabase();
            } },
        { "roster",
            [] {
                Quiz quiz;
                StudentList roster;
                roster.Students.append(std::make_shared<StudentEntry>());
                return roster.WriteToDatabase(quiz);
            } },
        { "stand-alone roster",
            [] {
                // Written without a quiz, so these rows may have no parent to name; the loop below
                // allows for that.
                StudentList roster;
                roster.Students.append(std::make_shared<StudentEntry>());
                return roster.WriteToDatabase();
            } },
        { "band and directory",
            [] {
                Quiz quiz;
                const EvaluationEntry band(50, QStringLiteral("Passed"));
                // The band is a local object and the directory settings belong to the quiz, so
                // both rows lose the object they stand for as well as their parent.
                return DatabaseInsertActions { band.WriteToDatabase(quiz),
                    quiz.LDAPInformation->WriteToDatabase(quiz) };
            } },
    };
    for (const auto& c : cases) {
        const DatabaseInsertActions rows = c.rowsOfAGoneModel();
        // Without rows the loop below would check nothing and the case would pass.
        ASSERT_FALSE(rows.isEmpty()) << c.name;
        for (const auto& row : rows) {
            const std::string at = std::string(c.name) + ", " + row->TableName.toStdString();
            EXPECT_EQ(row->DestID, nullptr) << at;
            bool namesAParent = false;
            for (const auto& [column, value] : row->Data->Columns()) {
                // Texts and numbers are held by the row itself and stay readable; only links can
                // go.
                if (value.kind() != RowValue::Kind::Reference)
                    continue;
                namesAParent = true;
                // Reference() is null for a link that was never set too, so IsGoneReference() is
                // what tells a destroyed parent from no parent.
                EXPECT_TRUE(value.IsGoneReference()) << at << ", " << column.toStdString();
                EXPECT_EQ(value.Reference(), nullptr) << at;
            }
            // A row without a link has nothing to refuse, though its DestID may be gone: measuring
            // reads the parents, not DestID.
            if (!namesAParent)
                continue;
            EXPECT_THROW(row->GetSize(), NilObjectException) << at;
            EXPECT_THROW(row->HasBlankIDField(), NilObjectException) << at;
            EXPECT_THROW(PrepareInsert(*row), NilObjectException) << at;
        }
    }

    // A parent that is still there is read as before, beside one that has gone.
    auto quiz = std::make_unique<Quiz>();
    // This pointer keeps the question alive after the quiz is reset, which leaves a row with one
    // living object and one that is gone.
    const auto question = quiz->AddQuestion();
    const auto rows = question->WriteToDatabase(false);
    question->SetServerID(31, 0);
    quiz.reset();
    EXPECT_EQ(rows.at(0)->DestID, question.get());
    EXPECT_TRUE(Column(*rows.at(0), "results_id").IsGoneReference());
    EXPECT_EQ(Column(*rows.at(0), "idx"), RowValue(QStringLiteral("1")));
    // One gone parent is enough to refuse the whole row, even though its DestID and its other
    // columns can still be read.
    EXPECT_THROW(rows.at(0)->GetSize(), NilObjectException);
}

// Links go by object identity. A copy made while the original lives has the same identifier, but
// is not equal to it as a link and does not take over its links when the original is destroyed.
TEST(DatabaseInsertAction, ALinkLeadsToTheObjectItWasMadeToAndNeverToACopy)
{
    auto parent = std::make_unique<Parent>(5);
    DatabaseInsertAction action;
    action.Data->Set(QStringLiteral("question_id"), parent.get());
    action.DestID = parent.get();
    const Parent copy = *parent;
    EXPECT_EQ(Column(action, "question_id"), RowValue(static_cast<IDable*>(parent.get())));
    // The const_cast is there only because a link takes a pointer to a non-const IDable; the copy
    // is not changed.
    EXPECT_NE(Column(action, "question_id"), RowValue(static_cast<IDable*>(const_cast<Parent*>(&copy))));
    parent.reset();
    EXPECT_FALSE(action.DestID);
    EXPECT_TRUE(action.DestID.IsGone());
    // The value stays a reference after its object has gone and does not turn into an empty value,
    // so measuring the row throws instead of counting 0.
    EXPECT_EQ(Column(action, "question_id").kind(), RowValue::Kind::Reference);
    EXPECT_THROW(action.GetSize(), NilObjectException);
    // The copy is an object of its own and is linked to anew.
    DatabaseInsertAction again;
    again.Data->Set(QStringLiteral("question_id"), const_cast<Parent*>(&copy));
    // The name question_id has 11 bytes, each column adds 5, and the copied identifier 5 is one
    // digit; the table name is unset and adds nothing.
    EXPECT_EQ(again.GetSize(), 11 + 5 + 1);
}

// Only texts, bytes and links to an object add a share. Numbers and booleans count 0 whatever
// their digits, an upload counts its 1000 bytes but not its file name, and a null link counts 0
// and is not blank, unlike a link to a parent whose identifier is 0.
TEST(DatabaseInsertAction, EachKindOfValueCountsItsShare)
{
    const struct
    {
        RowValue value;
        int32_t share;
    } cases[] = {
        { RowValue(), 0 },
        { RowValue(0), 0 },
        { RowValue(-123456), 0 },
        { RowValue(2.5), 0 },
        { RowValue(true), 0 },
        { RowValue(QString::fromUtf8("caf\xc3\xa9")), 5 }, // four characters, five UTF-8 bytes
        { RowValue(QStringLiteral("\u00e9t\u00e9")), 5 },
        { RowValue(SQLBinaryData(QByteArray(300, 'x'))), 300 },
        { RowValue(HTTPFileUpload(QStringLiteral("picture.jpg."), QByteArray(1000, 'y'))), 1000 },
        { RowValue(static_cast<IDable*>(nullptr)), 0 },
    };
    for (const auto& c : cases) {
        DatabaseInsertAction action;
        action.Data->Set(QStringLiteral("filedata"), c.value); // 8 bytes of name
        EXPECT_EQ(action.GetSize(), 8 + 5 + c.share) << ::testing::PrintToString(c.value);
        EXPECT_FALSE(action.HasBlankIDField()) << ::testing::PrintToString(c.value);
    }
    // A default action already has an empty column dictionary, so it measures 0 where one built
    // with a null dictionary throws.
    EXPECT_EQ(DatabaseInsertAction().GetSize(), 0);
    EXPECT_FALSE(DatabaseInsertAction().HasBlankIDField());
}

// The columns are set after the action was built and still show in it, because both hold the same
// RowData. Setting idx a second time replaces its value but keeps it ahead of choice_text, so the
// column order is that of the first Set.
TEST(DatabaseInsertAction, ColumnsKeepTheirFirstPlaceAndTheDictionaryIsShared)
{
    auto columns = std::make_shared<RowData>();
    DatabaseInsertAction action(QStringLiteral("choices"), columns);
    columns->Set(QStringLiteral("idx"), QStringLiteral("1"));
    columns->Set(QStringLiteral("choice_text"), QStringLiteral("A"));
    columns->Set(QStringLiteral("idx"), QStringLiteral("2"));
    EXPECT_EQ(
        RowTests::ColumnNames(action), QStringList({ QStringLiteral("idx"), QStringLiteral("choice_text") }));
    EXPECT_EQ(RowTests::Column(action, "idx"), RowValue(QStringLiteral("2")));
    EXPECT_EQ(action.DestID, nullptr);
    EXPECT_EQ(action.DestIDIdentifier, 0);

    // A null dictionary is accepted here and refused only when the row is read, with a message
    // naming the method that was called.
    const DatabaseInsertAction withoutColumns(QStringLiteral("choices"), nullptr);
    EXPECT_EQ(Raised([&] { withoutColumns.GetSize(); }),
        QStringLiteral("NilObjectException DatabaseInsertAction.GetSize: the row has no columns."));
    EXPECT_EQ(Raised([&] { withoutColumns.HasBlankIDField(); }),
        QStringLiteral("NilObjectException DatabaseInsertAction.HasBlankIDField: the row has no columns."));
}

// Reading a value as another kind neither converts nor throws: the number 7 has no text, and the
// text "7" reads as the integer 0. A caller that needs the difference has to look at kind() first.
TEST(DatabaseInsertAction, ValuesOfOneKindReadAsTheEmptyValueOfAnother)
{
    const RowValue number(7);
    EXPECT_EQ(number.Text(), QString());
    EXPECT_EQ(number.Double(), 0.0);
    EXPECT_FALSE(number.Boolean());
    EXPECT_EQ(number.Reference(), nullptr);
    EXPECT_TRUE(number.Binary().TheData.isEmpty());
    EXPECT_EQ(RowValue(QStringLiteral("7")).Integer(), 0);
    EXPECT_TRUE(RowValue(static_cast<IDable*>(nullptr)).IsEmpty());
}

// A new table stands on its first row, so a loop reads before it moves. An unknown column gives an
// empty text, the same as a column that is empty, and HasField tells them apart.
TEST(pgSQLRecordSet, CursorWalksRowsAndNamesAreFoundWithoutRegardToCase)
{
    const auto table = Table({ QStringLiteral("server_id"), QStringLiteral("name") },
        { { QStringLiteral("1"), QStringLiteral("Ada") }, { QStringLiteral("2"), QStringLiteral("Bea") } });
    EXPECT_EQ(table->FieldCount(), 2);
    EXPECT_TRUE(table->HasField(QStringLiteral("NAME")));
    EXPECT_FALSE(table->HasField(QStringLiteral("email")));
    EXPECT_FALSE(table->IsEOF());
    EXPECT_EQ(table->Field(QStringLiteral("NAME")), QStringLiteral("Ada"));
    EXPECT_EQ(table->IdxField(0), QStringLiteral("1"));
    EXPECT_EQ(table->Field(QStringLiteral("email")), QString());
    table->MoveNext();
    EXPECT_EQ(table->Field(QStringLiteral("name")), QStringLiteral("Bea"));
    table->MoveNext();
    EXPECT_TRUE(table->IsEOF());
    EXPECT_EQ(table->Field(QStringLiteral("name")), QString());
    EXPECT_EQ(table->IdxField(5), QString()); // past the last row nothing is out of range
    // Moving on from the end changes nothing, and MoveFirst still leads back to the first row.
    table->MoveNext();
    EXPECT_TRUE(table->IsEOF());
    table->MoveFirst();
    EXPECT_EQ(table->Field(QStringLiteral("name")), QStringLiteral("Ada"));
}

TEST(pgSQLRecordSet, BadIndexesAndOddTablesGiveDefinedAnswers)
{
    const auto table = Table({ QStringLiteral("name"), QStringLiteral("NAME") },
        { { QStringLiteral("first"), QStringLiteral("second") }, { QStringLiteral("short row") } });
    EXPECT_EQ(table->Field(QStringLiteral("Name")), QStringLiteral("first")); // the first of two
    // On a row, an index outside the columns throws, while an unknown name only reads as empty.
    // With two columns the valid indexes are 0 and 1.
    EXPECT_EQ(Raised([&] { table->IdxField(2); }),
        QStringLiteral("OutOfBoundsException pgSQLRecordSet.IdxField: column 2 is outside 0 to 1."));
    EXPECT_EQ(Raised([&] { table->IdxField(-1); }),
        QStringLiteral("OutOfBoundsException pgSQLRecordSet.IdxField: column -1 is outside 0 to 1."));
    // A row written shorter than the names reads its missing values as empty texts.
    table->MoveNext();
    EXPECT_EQ(table->IdxField(1), QString());

    // The first number is the count of rows and the second that of columns: there is no row to
    // read, yet the three columns are counted.
    const pgSQLRecordSet empty(0, 3);
    EXPECT_TRUE(empty.IsEOF());
    EXPECT_EQ(empty.Field(QStringLiteral("anything")), QString());
    EXPECT_EQ(empty.FieldCount(), 3);
    // Negative counts are taken as 0 instead of being refused.
    const pgSQLRecordSet negative(-4, -1);
    EXPECT_TRUE(negative.IsEOF());
    EXPECT_EQ(negative.FieldCount(), 0);
    const pgSQLRecordSet sized(2, 2);
    EXPECT_EQ(sized.FieldNames, QStringList({ QString(), QString() }));
    EXPECT_EQ(sized.IdxField(1), QString());
}

TEST(EventNotifier, RaisesAttachedHandlersAndIsQuietWithoutThem)
{
    // With no handler attached the calls do nothing, and a request for information is answered
    // with an invalid QVariant, which the asker has to expect.
    EventNotifier silent;
    silent.DoNotify(true, QStringLiteral("x"));
    silent.DoProgressUpdate(QStringLiteral("y"));
    EXPECT_FALSE(silent.DoInfoRequired(QVariant(1)).isValid());

    EventNotifier notifier;
    QStringList heard;
    // The handler writes to a local list by reference, so the list must outlive the calls. The
    // flag true is formatted as 1, hence "1 done" below.
    notifier.Notification = [&](bool flag, const QString& message) {
        heard.append(QStringLiteral("%1 %2").arg(flag).arg(message));
    };
    notifier.ProgressUpdate = [&](const QString& message) { heard.append(message); };
    notifier.InfoRequired = [](const QVariant& request) { return QVariant(request.toInt() * 2); };
    notifier.DoNotify(true, QStringLiteral("done"));
    notifier.DoProgressUpdate(QStringLiteral("half way"));
    EXPECT_EQ(heard, QStringList({ QStringLiteral("1 done"), QStringLiteral("half way") }));
    EXPECT_EQ(notifier.DoInfoRequired(QVariant(21)).toInt(), 42);
}

// Values never become part of the statement. Names are quoted in it, each value gets a question
// mark, and Values has the same order as Columns, so the two have to be changed together.
TEST(BoundInsert, StatementHoldsCheckedNamesAndPlaceholdersOnly)
{
    Parent student(12);
    DatabaseInsertAction action;
    action.TableName = QStringLiteral("answergiven");
    const QString hostile = QStringLiteral("x'); DROP TABLE questions; --");
    action.Data->Set(QStringLiteral("student_id"), &student);
    action.Data->Set(QStringLiteral("ta_answer_given"), hostile);
    action.Data->Set(QStringLiteral("tg_points"), 2.5);
    action.Data->Set(QStringLiteral("mc_answer_given"), 3);
    action.Data->Set(QStringLiteral("tg_notes"), QString()); // a null text is still a text
    action.Data->Set(QStringLiteral("match1"), RowValue());
    const BoundInsert insert = PrepareInsert(action);
    EXPECT_EQ(insert.Statement,
        QStringLiteral("INSERT INTO \"answergiven\" (\"student_id\", \"ta_answer_given\", \"tg_points\", "
                       "\"mc_answer_given\", \"tg_notes\", \"match1\") VALUES (?, ?, ?, ?, ?, ?)"));
    EXPECT_EQ(insert.Columns, RowTests::ColumnNames(action));
    ASSERT_EQ(insert.Values.size(), 6);
    // The link is resolved to the parent's identifier at this point, and later changes to the
    // parent do not reach the prepared insert.
    EXPECT_EQ(insert.Values.at(0), QVariant(12));
    EXPECT_EQ(insert.Values.at(1), QVariant(hostile));
    EXPECT_EQ(insert.Values.at(2), QVariant(2.5));
    EXPECT_EQ(insert.Values.at(3), QVariant(3));
    // An empty text and no value are kept apart: the null QString is bound as a text that is not
    // null, the empty RowValue below as null.
    EXPECT_FALSE(insert.Values.at(4).isNull());
    EXPECT_EQ(insert.Values.at(4).toString(), QString());
    EXPECT_TRUE(insert.Values.at(5).isNull());

    DatabaseInsertAction flags;
    flags.TableName = QStringLiteral("ldapinfo");
    flags.Data->Set(QStringLiteral("use_ssl"), true);
    flags.Data->Set(QStringLiteral("require_authentication"), false);
    // Booleans are bound as the integers 1 and 0.
    EXPECT_EQ(PrepareInsert(flags).Values, QVariantList({ QVariant(1), QVariant(0) }));

    DatabaseInsertAction files;
    files.TableName = QStringLiteral("fileresources");
    // The explicit length keeps the zero byte at the start; without it the array would be empty.
    files.Data->Set(QStringLiteral("filedata"), SQLBinaryData(QByteArray("\x00\xff", 2)));
    EXPECT_EQ(PrepareInsert(files).Values, QVariantList({ QVariant(QByteArray("\x00\xff", 2)) }));
}

// The messages quote the refused table or column name, but no value of the row.
TEST(BoundInsert, RefusesNamesOutsideTheListAndParentsWithoutRowsWithoutShowingValues)
{
    Parent unsent(0);
    const QString secret = QStringLiteral("pa55-w0rd");
    const auto make = [&](const QString& table, const QString& column, RowValue value) {
        DatabaseInsertAction action;
        action.TableName = table;
        // Set before the column under test, so each refused row holds a value that must not appear
        // in its message.
        action.Data->Set(QStringLiteral("thepassword"), secret);
        action.Data->Set(column, std::move(value));
        return action;
    };
    // Names must match the list exactly, so NAME is refused here although a record set would find
    // it. A parent with identifier 0 raises a RuntimeException, unlike one that has been
    // destroyed, which raises a NilObjectException.
    const struct
    {
        DatabaseInsertAction action;
        QString outcome;
    } cases[] = {
        { make(QStringLiteral("liststudents; DROP TABLE x"), QStringLiteral("name"),
              RowValue(QStringLiteral("a"))),
            QStringLiteral(
                "InvalidParameterException PrepareInsert: \"liststudents; DROP TABLE x\" is not a table "
                "of the results server.") },
        { make(QStringLiteral("liststudents"), QStringLiteral("name\" = 1; --"),
              RowValue(QStringLiteral("a"))),
            QStringLiteral(
                "InvalidParameterException PrepareInsert: \"name\" = 1; --\" is not a column of the "
                "liststudents table.") },
        { make(QStringLiteral("liststudents"), QStringLiteral("NAME"), RowValue(QStringLiteral("a"))),
            QStringLiteral(
                "InvalidParameterException PrepareInsert: \"NAME\" is not a column of the liststudents "
                "table.") },
        { make(QStringLiteral("liststudents"), QStringLiteral("results_id"), RowValue(&unsent)),
            QStringLiteral(
                "RuntimeException PrepareInsert: the liststudents row's column results_id refers to a "
                "row that has not been sent yet.") },
    };
    for (const auto& c : cases) {
        const QString outcome = Raised([&] { PrepareInsert(c.action); });
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_FALSE(outcome.contains(secret));
    }
    EXPECT_EQ(Raised([] { PrepareInsert(DatabaseInsertAction(QStringLiteral("choices"), nullptr)); }),
        QStringLiteral("NilObjectException PrepareInsert: the choices row has no columns."));
}

// The names have to match in case, and an unknown table answers false instead of raising an error.
// IsSecretColumn is asked with the column name alone, whichever table it belongs to. A table added
// to the list changes the count checked here.
TEST(ResultsServerTables, KnowsTheWrittenTablesAndTheirColumnsExactly)
{
    EXPECT_EQ(ResultsServerTables::Tables().size(), 16);
    EXPECT_TRUE(ResultsServerTables::IsKnownColumn(u"questions", u"nm_full_allow_is_percent"));
    EXPECT_TRUE(ResultsServerTables::IsKnownColumn(u"serverliststudents", u"list_id"));
    EXPECT_FALSE(ResultsServerTables::IsKnownColumn(u"questions", u"server_id")); // the server assigns it
    EXPECT_FALSE(ResultsServerTables::IsKnownColumn(u"Questions", u"question"));
    EXPECT_FALSE(ResultsServerTables::IsKnownColumn(u"nosuchtable", u"name"));
    EXPECT_TRUE(ResultsServerTables::IsSecretColumn(u"thepassword"));
    EXPECT_FALSE(ResultsServerTables::IsSecretColumn(u"name"));
}
