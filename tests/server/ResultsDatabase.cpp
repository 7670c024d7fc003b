/*
 * Keeps a private SQLite database in memory, writes quiz rows into it, and reads them back as the
 * text tables that the quiz code takes as input. The constructor opens a named connection and
 * creates the tables; the other methods look the connection up by that name. Identifiers drive the
 * order of calls: InsertQuizRow stores the new one in the quiz, Execute stores others in the
 * targets of its actions, and later rows refer to them. With foreign keys on, a child written
 * before its parent is refused.
 */
#include "server/ResultsDatabase.h"

#include "platform/RuntimeException.h"
#include "quiz/Quiz.h"
#include "server/BoundInsert.h"
#include "server/IDable.h"
#include "server/RowTestHelpers.h"
#include "server/pgSQLRecordSet.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

namespace RowTests {

namespace {

// The results server's tables as the rows imply them. Every table has its own identifier; each
// reference column names its parent's; the columns the server fills itself ("status",
// "browser_user_id") have their defaults.
const char* const kSchema[] = {
    R"(CREATE TABLE "results" ("server_id" INTEGER PRIMARY KEY AUTOINCREMENT, "name" TEXT, "author" TEXT,
        "moreinfo" TEXT, "point_display_option" INTEGER, "deduct_wrong_amount" REAL, "deduct_wrong_type" INTEGER,
        "do_deduct_wrong" INTEGER, "give_random_order" INTEGER, "hide_desktop" INTEGER, "mc_random" INTEGER,
        "only_show_score" INTEGER, "time_limit_period" INTEGER, "time_limit" INTEGER, "require_to_finish" INTEGER,
        "show_students_results" INTEGER, "use_word_bank" INTEGER, "wb_also_include_more" INTEGER,
        "wb_clicking" INTEGER, "wb_include_mc" INTEGER, "wb_use_fill_blank" INTEGER, "list_name" TEXT,
        "quiz_type" INTEGER, "current_status" INTEGER, "list_password_option" INTEGER, "updateemail" TEXT,
        "creationdate" TEXT, "creator" TEXT))",
    R"(CREATE TABLE "wordbank" ("server_id" INTEGER PRIMARY KEY AUTOINCREMENT,
        "results_id" INTEGER NOT NULL REFERENCES "results"("server_id"), "word" TEXT NOT NULL))",
    R"(CREATE TABLE "questions" ("server_id" INTEGER PRIMARY KEY AUTOINCREMENT,
        "results_id" INTEGER NOT NULL REFERENCES "results"("server_id"), "idx" TEXT NOT NULL,
        "essay_is_single_line" INTEGER NOT NULL, "true_false_answer" INTEGER NOT NULL,
        "mc_correct_answer" INTEGER NOT NULL, "point_value" REAL NOT NULL, "question" TEXT NOT NULL,
        "question_type" INTEGER NOT NULL, "styled_question" TEXT, "ta_correct_answer" TEXT NOT NULL,
        "ta_answer_type" INTEGER NOT NULL, "nm_correct_answer" REAL NOT NULL, "nm_calculator_type" INTEGER NOT NULL,
        "nm_full_allow" REAL NOT NULL, "nm_full_allow_is_percent" INTEGER NOT NULL,
        "nm_full_allow_range_type" INTEGER NOT NULL, "nm_partial_do_allow" INTEGER NOT NULL,
        "nm_partial_award_amt" REAL, "nm_partial_award_type" INTEGER, "nm_partial_allow" REAL,
        "nm_partial_allow_is_percent" INTEGER, "nm_partial_allow_range_type" INTEGER,
        "wrong_answer_explanation" TEXT NOT NULL))",
    R"(CREATE TABLE "choices" ("server_id" INTEGER PRIMARY KEY AUTOINCREMENT,
        "question_id" INTEGER NOT NULL REFERENCES "questions"("server_id"), "idx" TEXT NOT NULL,
        "choice_text" TEXT NOT NULL, "styled_choice_text" TEXT))",
    R"(CREATE TABLE "matches" ("server_id" INTEGER PRIMARY KEY AUTOINCREMENT,
        "question_id" INTEGER NOT NULL REFERENCES "questions"("server_id"), "idx" INTEGER NOT NULL,
        "match1_text" TEXT NOT NULL, "match2_text" TEXT NOT NULL))",
    R"(CREATE TABLE "additionaltaanswers" ("server_id" INTEGER PRIMARY KEY AUTOINCREMENT,
        "question_id" INTEGER NOT NULL REFERENCES "questions"("server_id"), "additional_answer" TEXT NOT NULL))",
    R"(CREATE TABLE "selectcorrectanswers" ("server_id" INTEGER PRIMARY KEY AUTOINCREMENT,
        "question_id" INTEGER NOT NULL REFERENCES "questions"("server_id"), "correct_index" INTEGER NOT NULL))",
    R"(CREATE TABLE "surveychoices" ("server_id" INTEGER PRIMARY KEY AUTOINCREMENT,
        "question_id" INTEGER NOT NULL REFERENCES "questions"("server_id"), "idx" TEXT NOT NULL,
        "choice_text" TEXT NOT NULL))",
    R"(CREATE TABLE "fileresources" ("server_id" INTEGER PRIMARY KEY AUTOINCREMENT,
        "question_id" INTEGER REFERENCES "questions"("server_id"), "results_id" INTEGER REFERENCES "results"("server_id"),
        "rtype" INTEGER NOT NULL, "name" TEXT NOT NULL, "filename" TEXT NOT NULL, "filedata" BLOB NOT NULL,
        CHECK (("question_id" IS NULL) <> ("results_id" IS NULL))))",
    R"(CREATE TABLE "textresources" ("server_id" INTEGER PRIMARY KEY AUTOINCREMENT,
        "question_id" INTEGER REFERENCES "questions"("server_id"), "results_id" INTEGER REFERENCES "results"("server_id"),
        "rtype" INTEGER NOT NULL, "name" TEXT NOT NULL, "textdata" TEXT,
        CHECK (("question_id" IS NULL) <> ("results_id" IS NULL))))",
    R"(CREATE TABLE "resultsstudents" ("server_id" INTEGER PRIMARY KEY AUTOINCREMENT,
        "results_id" INTEGER NOT NULL REFERENCES "results"("server_id"), "name" TEXT NOT NULL, "id" TEXT NOT NULL,
        "email" TEXT NOT NULL, "thepassword" TEXT NOT NULL, "ldap_distinguished_name" TEXT NOT NULL,
        "timetaken" TEXT, "gradernotes" TEXT, "status" INTEGER NOT NULL DEFAULT 0,
        "browser_user_id" TEXT NOT NULL DEFAULT ''))",
    R"(CREATE TABLE "answergiven" ("server_id" INTEGER PRIMARY KEY AUTOINCREMENT,
        "question_id" INTEGER NOT NULL REFERENCES "questions"("server_id"),
        "student_id" INTEGER NOT NULL REFERENCES "resultsstudents"("server_id"), "mc_answer_given" INTEGER,
        "ta_answer_given" TEXT, "tg_answer_given" TEXT, "tg_notes" TEXT, "tg_points" REAL, "tf_answer_given" INTEGER,
        "match1" INTEGER, "match2" INTEGER, "select_answer_given" INTEGER, "nm_answer_given" TEXT,
        "sv_answer_given" INTEGER))",
    R"(CREATE TABLE "forcecorrect" ("server_id" INTEGER PRIMARY KEY AUTOINCREMENT,
        "question_id" INTEGER NOT NULL REFERENCES "questions"("server_id"),
        "student_id" INTEGER NOT NULL REFERENCES "resultsstudents"("server_id"), "force_correct" INTEGER NOT NULL))",
    R"(CREATE TABLE "evaluationentry" ("server_id" INTEGER PRIMARY KEY AUTOINCREMENT,
        "results_id" INTEGER NOT NULL REFERENCES "results"("server_id"), "min_score" REAL NOT NULL,
        "message" TEXT NOT NULL))",
    R"(CREATE TABLE "ldapinfo" ("server_id" INTEGER PRIMARY KEY AUTOINCREMENT,
        "results_id" INTEGER NOT NULL REFERENCES "results"("server_id"), "name_option" INTEGER NOT NULL,
        "require_authentication" INTEGER NOT NULL, "search_base" TEXT NOT NULL, "search_scope" INTEGER NOT NULL,
        "server_address" TEXT NOT NULL, "server_port" INTEGER NOT NULL, "user_id_attribute" TEXT NOT NULL,
        "use_ssl" INTEGER NOT NULL))",
    R"(CREATE TABLE "liststudents" ("server_id" INTEGER PRIMARY KEY AUTOINCREMENT,
        "results_id" INTEGER NOT NULL REFERENCES "results"("server_id"), "name" TEXT NOT NULL, "id" TEXT NOT NULL,
        "email" TEXT NOT NULL, "thepassword" TEXT NOT NULL))",
    R"(CREATE TABLE "serverlists" ("server_id" INTEGER PRIMARY KEY AUTOINCREMENT, "name" TEXT NOT NULL))",
    R"(CREATE TABLE "serverliststudents" ("server_id" INTEGER PRIMARY KEY AUTOINCREMENT,
        "list_id" INTEGER NOT NULL REFERENCES "serverlists"("server_id"), "name" TEXT NOT NULL, "id" TEXT NOT NULL,
        "email" TEXT NOT NULL, "thepassword" TEXT NOT NULL))",
};

// The false argument keeps Qt from opening a closed connection on lookup. The handle is fetched
// for each use and not kept as a member, because a handle still alive when the connection is
// removed makes Qt complain.
QSqlDatabase connection(const QString& name)
{
    return QSqlDatabase::database(name, false);
}

} // namespace

// Connection names are shared by the whole process, so a random part in the name lets several
// databases exist side by side without replacing each other's connection.
ResultsDatabase::ResultsDatabase()
    : myConnection(QStringLiteral("results-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), myConnection);
    // A database in memory belongs to its connection and is gone once that is closed, so each
    // object starts with empty tables and leaves no file behind.
    database.setDatabaseName(QStringLiteral(":memory:"));
    if (!database.open())
        throw RuntimeException(
            QStringLiteral("The SQLite database did not open: ") + database.lastError().text());
    // SQLite applies this setting per connection and ignores it inside a transaction, so it is
    // sent right after opening. Without it the REFERENCES clauses might be accepted and not
    // enforced.
    run(QStringLiteral("PRAGMA foreign_keys = ON"), {}, QStringLiteral("foreign keys"));
    // The statements run one at a time, since the driver prepares a single statement per query. In
    // the two resource tables the CHECK compares two truth values, so a row needs exactly one
    // parent: with both or neither set, the two sides are equal and the row is refused.
    for (const char* table : kSchema)
        run(QString::fromUtf8(table), {}, QStringLiteral("the schema"));
}

ResultsDatabase::~ResultsDatabase()
{
    {
        // The inner block ends the life of this handle before removeDatabase runs. Without the
        // block the connection would still count as in use at that point.
        QSqlDatabase database = connection(myConnection);
        database.close();
    }
    QSqlDatabase::removeDatabase(myConnection);
}

bool ResultsDatabase::ForeignKeysEnforced()
{
    const auto answer = Query(QStringLiteral("PRAGMA foreign_keys"));
    return answer->IdxField(0) == QStringLiteral("1");
}

// Runs a statement whose result is not needed. The question marks take the values by position, so
// both must agree in order and number. The last argument goes in front of the database's message
// to show which step failed.
void ResultsDatabase::run(const QString& statement, const QVariantList& values, const QString& what)
{
    QSqlQuery query(connection(myConnection));
    if (!query.prepare(statement))
        throw RuntimeException(what + QStringLiteral(": ") + query.lastError().text());
    // Values are bound and not written into the statement, so quotes in a word or name need no
    // escaping.
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw RuntimeException(what + QStringLiteral(": ") + query.lastError().text());
}

void ResultsDatabase::InsertQuizRow(Quiz& quiz)
{
    // The order must follow the column list of the statement below, as nothing but the position
    // ties a value to its column; here do_deduct_wrong comes before deduct_wrong_type. The
    // booleans are stored as 0 or 1 because the quiz reads a flag as set when its text is "1"; the
    // text "true" would come back as false.
    const QVariantList values = { quiz.name, quiz.author, quiz.moreInfo, quiz.PointDisplayOption,
        quiz.deductWrongAmount, int(quiz.doDeductWrong), quiz.deductWrongType, int(quiz.giveRandomOrder),
        int(quiz.hideDesktop), int(quiz.MCRandom), int(quiz.onlyShowScore), quiz.period, quiz.timeLimit,
        int(quiz.requireToFinish), int(quiz.showStudentsResults), int(quiz.useWordBank),
        int(quiz.wbAlsoIncludeMore), int(quiz.wbClicking), int(quiz.wbIncludeMC), int(quiz.wbUseFillBlank),
        quiz.listName, quiz.QuizType, quiz.CurrentStatus(), quiz.ListPasswordOption, quiz.EmailOnUpdate,
        quiz.CreationDate, quiz.CreatorUserID };
    QSqlQuery query(connection(myConnection));
    query.prepare(QStringLiteral(
        R"(INSERT INTO "results" ("name", "author", "moreinfo", "point_display_option", "deduct_wrong_amount",
        "do_deduct_wrong", "deduct_wrong_type", "give_random_order", "hide_desktop", "mc_random", "only_show_score",
        "time_limit_period", "time_limit", "require_to_finish", "show_students_results", "use_word_bank",
        "wb_also_include_more", "wb_clicking", "wb_include_mc", "wb_use_fill_blank", "list_name", "quiz_type",
        "current_status", "list_password_option", "updateemail", "creationdate", "creator")
        VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?))"));
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw RuntimeException(QStringLiteral("The quiz row: ") + query.lastError().text());
    // The server_id column is an INTEGER PRIMARY KEY, which SQLite uses as the row number, so the
    // last inserted row number is the identifier. The rows that belong to the quiz need it, so
    // this call comes first.
    quiz.SetServerID(query.lastInsertId().toInt(), 0);
}

// The quiz must already have its identifier from InsertQuizRow. One that matches no row in
// "results" is refused by the foreign key and ends in an exception.
void ResultsDatabase::InsertWord(const Quiz& quiz, const QString& word)
{
    run(QStringLiteral(R"(INSERT INTO "wordbank" ("results_id", "word") VALUES (?, ?))"),
        { quiz.ServerID, word }, QStringLiteral("a word"));
}

// The actions run one by one without a surrounding transaction, so when one fails, the rows of the
// earlier ones stay in the database.
void ResultsDatabase::Execute(const DatabaseInsertActions& actions)
{
    for (const auto& action : actions) {
        // Each insert is prepared just before it runs, not all of them up front, because its
        // values may depend on an identifier that an earlier action has just received. A choice,
        // for example, needs the server_id that was given to its question a moment ago.
        const BoundInsert insert = PrepareInsert(*action);
        QSqlQuery query(connection(myConnection));
        if (!query.prepare(insert.Statement))
            throw RuntimeException(action->TableName + QStringLiteral(": ") + query.lastError().text());
        for (const QVariant& value : insert.Values)
            query.addBindValue(value);
        // SQLite's messages name constraints and columns, never the values bound.
        if (!query.exec())
            throw RuntimeException(action->TableName + QStringLiteral(": ") + query.lastError().text());
        // An action without a target creates a row whose identifier no object keeps. Where there
        // is a target, it must get the identifier before the loop goes on to rows that refer to
        // it.
        if (action->DestID)
            action->DestID->SetServerID(query.lastInsertId().toInt(), 0);
    }
}

// Copies the complete answer into a text table, so the result does not depend on the query or the
// connection once the method returns.
std::shared_ptr<pgSQLRecordSet> ResultsDatabase::Query(const QString& statement, const QVariantList& values)
{
    QSqlQuery query(connection(myConnection));
    // The rows are read once from first to last, so Qt need not keep earlier ones for going back.
    // This has to be set before the query is executed.
    query.setForwardOnly(true);
    if (!query.prepare(statement))
        throw RuntimeException(QStringLiteral("A query: ") + query.lastError().text());
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw RuntimeException(QStringLiteral("A query: ") + query.lastError().text());
    // The column names come from the executed query and not from a row, so an answer without rows
    // still yields a table with its columns. An alias in the statement becomes the name the reader
    // looks up.
    const QSqlRecord record = query.record();
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names.append(record.fieldName(i));
    QList<QStringList> rows;
    while (query.next()) {
        QStringList row;
        // Values become texts here: the number 1 is "1", 0.5 is "0.5", and NULL is the empty text.
        // A NULL can therefore no longer be told from an empty string in the result.
        for (int i = 0; i < record.count(); ++i)
            row.append(query.value(i).toString());
        rows.append(row);
    }
    return Table(names, rows);
}

} // namespace RowTests
