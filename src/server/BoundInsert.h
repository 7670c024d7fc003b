#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

class DatabaseInsertAction;

// An insert action in the form a database takes it: a statement whose text holds only checked
// table and column names and one placeholder per value, and the values to bind to them in
// order. No value ever becomes part of the statement's text.
struct BoundInsert
{
    QString Statement; // INSERT INTO "table" ("column", ...) VALUES (?, ...)
    QStringList Columns;
    QVariantList Values;
};

// The statement of one action. Values are bound as the results server reads them back: a text as
// a text (never NULL), a whole number or a real number as itself, a flag as 1 or 0, a reference
// as the referenced object's identifier, bytes and uploads as bytes, an empty value as NULL.
// Raises, naming the table and column but never a value: InvalidParameterException for a table
// or column not in ResultsServerTables; RuntimeException for a reference to an object that has
// no identifier yet (its row must be sent first); NilObjectException for an action without
// columns.
BoundInsert PrepareInsert(const DatabaseInsertAction& action);
