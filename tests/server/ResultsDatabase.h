#pragma once

#include "server/DatabaseAction.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

class Quiz;
class pgSQLRecordSet;

namespace RowTests {

// A results server's database for the round-trip tests: SQLite in memory, through Qt SQL, with
// the tables the row writers imply, every reference column a foreign key, and foreign keys
// enforced. It carries insert actions out the way the server's side must: in order, each one
// a statement of checked names and bound values (PrepareInsert), handing each new row's
// identifier to the action's DestID; and it answers queries as result tables of texts.
class ResultsDatabase
{
public:
    ResultsDatabase();
    ~ResultsDatabase();
    ResultsDatabase(const ResultsDatabase&) = delete;
    ResultsDatabase& operator=(const ResultsDatabase&) = delete;

    // Whether foreign keys are on for the connection.
    bool ForeignKeysEnforced();

    // The quiz's own row, which no writer of the model makes: the 27 settings the server keeps.
    // Gives the quiz its new identifier (of the vendor's kind, 0).
    void InsertQuizRow(Quiz& quiz);
    // One word of the quiz's word bank.
    void InsertWord(const Quiz& quiz, const QString& word);
    // Every action in order; RuntimeException (naming the table, never a value) when one fails.
    void Execute(const DatabaseInsertActions& actions);
    // A query with bound values as a result table of texts (NULL as the empty text).
    std::shared_ptr<pgSQLRecordSet> Query(const QString& statement, const QVariantList& values = {});

private:
    void run(const QString& statement, const QVariantList& values, const QString& what);

    QString myConnection;
};

} // namespace RowTests
