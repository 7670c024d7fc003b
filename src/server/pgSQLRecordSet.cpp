/*
 * Keeps a table of texts that can be read through a cursor or by row number, the latter without
 * moving the cursor. Field passes the cursor's row to FieldAt, and both FieldAt and IdxField reach
 * valueAt only after checking row and column. The number of columns comes from FieldNames, not
 * from the rows in Data.
 */
#include "server/pgSQLRecordSet.h"

#include "platform/RuntimeException.h"

#include <algorithm>
#include <limits>

pgSQLRecordSet::pgSQLRecordSet(int32_t rows, int32_t columns)
{
    // Clamped first because a list cannot be made with a negative size.
    rows = std::max(rows, 0);
    columns = std::max(columns, 0);
    Data = QList<QStringList>(rows, QStringList(columns));
    FieldNames = QStringList(columns);
}

QString pgSQLRecordSet::Field(const QString& name) const
{
    return FieldAt(CurrentRowNumber, name);
}

QString pgSQLRecordSet::IdxField(int32_t index) const
{
    // Tested before the index, so past the last row even an index outside the columns gives the
    // empty text instead of an exception.
    if (IsEOF())
        return QString();
    if (index < 0 || index >= FieldCount()) {
        throw OutOfBoundsException(QStringLiteral("pgSQLRecordSet.IdxField: column %1 is outside 0 to %2.")
                                       .arg(index)
                                       .arg(FieldCount() - 1));
    }
    return valueAt(CurrentRowNumber, index);
}

bool pgSQLRecordSet::IsEOF() const
{
    return CurrentRowNumber < 0 || CurrentRowNumber >= RowCount();
}

int32_t pgSQLRecordSet::FieldCount() const
{
    // FieldNames holds one name per column of Data.
    return FieldNames.size() > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                                   : static_cast<int32_t>(FieldNames.size());
}

void pgSQLRecordSet::MoveNext()
{
    if (CurrentRowNumber < std::numeric_limits<int32_t>::max())
        ++CurrentRowNumber;
}

void pgSQLRecordSet::MoveFirst()
{
    CurrentRowNumber = 0;
}

bool pgSQLRecordSet::HasField(const QString& name) const
{
    return FieldIndex(name) >= 0;
}

int32_t pgSQLRecordSet::RowCount() const
{
    return Data.size() > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                             : static_cast<int32_t>(Data.size());
}

QString pgSQLRecordSet::FieldAt(int32_t row, const QString& name) const
{
    if (row < 0 || row >= RowCount())
        return QString();
    const int32_t column = FieldIndex(name);
    if (column < 0)
        return QString();
    return valueAt(row, column);
}

int32_t pgSQLRecordSet::FieldIndex(const QString& name) const
{
    // The second bound keeps the cast in range. With the names "ID" and "id", a search for "id"
    // gives 0.
    for (qsizetype i = 0; i < FieldNames.size() && i < std::numeric_limits<int32_t>::max(); ++i) {
        if (FieldNames.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int32_t>(i);
    }
    return -1;
}

void pgSQLRecordSet::MoveToEnd()
{
    // With 3 rows the cursor becomes 3, the first position at which IsEOF is true.
    CurrentRowNumber = RowCount();
}

// The caller must have checked that the row exists and the column is not negative; only a column
// beyond the row's end is handled here.
QString pgSQLRecordSet::valueAt(int32_t row, int32_t column) const
{
    // Data is written directly by whoever fills the table, so a row may be shorter than the
    // names say: what it lacks reads as the empty text.
    const QStringList& values = Data.at(row);
    return column < values.size() ? values.at(column) : QString();
}
