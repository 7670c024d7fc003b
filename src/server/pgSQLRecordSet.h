#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

// A query result in memory: a table of texts with named columns and a cursor on one row. Whoever
// builds it sizes it with the constructor and then writes FieldNames and Data directly. Every
// read is checked: a value the table does not hold reads as the empty text, and a column index
// outside the table is an OutOfBoundsException, never a read outside the lists.
class pgSQLRecordSet
{
public:
    // No rows, no columns.
    pgSQLRecordSet() = default;
    // rows by columns empty texts, and one empty name per column; a negative count counts as 0.
    pgSQLRecordSet(int32_t rows, int32_t columns);

    QList<QStringList> Data; // [row][column], both from 0
    QStringList FieldNames; // one per column

    // The current row's value in the first column of that name, compared without regard to
    // case; the empty text past the last row or for a name the table does not have.
    QString Field(const QString& name) const;
    // The current row's value in the column of that index; the empty text past the last row,
    // OutOfBoundsException for an index outside 0 to FieldCount() - 1 on a row.
    QString IdxField(int32_t index) const;
    // Whether the cursor is past the last row (EOF; that name is the C library's macro).
    bool IsEOF() const;
    // The number of columns (of names).
    int32_t FieldCount() const;
    // One row on; the cursor stops at the Int32 limit instead of wrapping.
    void MoveNext();
    void MoveFirst();
    // Whether a column has that name, compared without regard to case.
    bool HasField(const QString& name) const;

    // --- For the row readers, which read tables by row number without moving the cursor ---
    int32_t RowCount() const;
    // The value of a row (from 0) in the first column of that name; the empty text outside the
    // rows or for a name the table does not have.
    QString FieldAt(int32_t row, const QString& name) const;
    // The index of the first column of that name, ignoring case; -1 when none.
    int32_t FieldIndex(const QString& name) const;
    // The cursor past the last row, as a walk to the end leaves it.
    void MoveToEnd();

private:
    QString valueAt(int32_t row, int32_t column) const;

    int32_t CurrentRowNumber = 0;
};
