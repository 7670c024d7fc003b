#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// The tables and columns of the results server that the row writers fill: the one list against
// which whatever sends rows checks every table and column name, so that no name from anywhere
// else ever reaches a statement.
namespace ResultsServerTables {

// Every table, in a fixed order.
QStringList Tables();
// The columns a row of the table may carry, in a fixed order; empty for a table not listed.
QStringList Columns(QStringView table);
// Exact comparison: the names are lowercase words joined by underscores or run together.
bool IsKnownTable(QStringView table);
bool IsKnownColumn(QStringView table, QStringView column);

// Columns whose values are secrets: the results server keeps them, but they never appear in a
// log, a debug print or a message.
bool IsSecretColumn(QStringView column);

} // namespace ResultsServerTables
