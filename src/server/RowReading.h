#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>
#include <cstdint>

class pgSQLRecordSet;

// How the row readers read the texts of a result table: every value arrives as text, and each
// column is read as text, whole number, real number or flag.
namespace RowReading {

// The number the text begins with as an Int32: the fraction dropped toward zero, saturating at
// the Int32 limits, 0 when the text begins with no number.
int32_t Whole(QStringView text);
// The number the text begins with; 0 when it begins with none.
double Number(QStringView text);
// True only for the text "1".
bool Flag(QStringView text);

// The text of a local date and time moved to GMT by the offset from GMT in force at that date
// (hours and minutes: a half-hour zone moves by 30 minutes), as an SQL timestamp
// "yyyy-MM-dd HH:mm:ss".
QString GMTTimestamp(const QDateTime& localTime);
// An SQL timestamp in GMT ("yyyy-MM-dd HH:mm:ss", optionally with a fraction of a second or a
// "T" between date and time; a date alone is midnight) as a UTC date and time; an invalid date
// and time for any other text.
QDateTime FromGMTTimestamp(const QString& text);

} // namespace RowReading

// The row numbers of a result table grouped by the numeric value of one column (the parent's
// identifier that child rows carry), each group in table order. Built once, it lets every parent
// find its own child rows without walking the whole table again.
class RowGroups
{
public:
    RowGroups() = default;
    RowGroups(const pgSQLRecordSet& table, const QString& column);

    // The rows whose column has that numeric value (compared as numbers: "12", "12.0" and
    // " 12" are all 12), in table order.
    QList<int32_t> Rows(double value) const;

private:
    QHash<double, QList<int32_t>> myRows;
};

// A child table handed to a loader (or none), with its rows grouped by the parent column.
class ChildRows
{
public:
    // No table.
    ChildRows() = default;
    ChildRows(pgSQLRecordSet* table, const QString& parentColumn);

    bool IsPresent() const { return myTable != nullptr; }
    pgSQLRecordSet* Table() const { return myTable; }
    // The rows whose parent column has the numeric value `parentID`, in table order; none
    // without a table.
    QList<int32_t> RowsOf(double parentID) const;

private:
    pgSQLRecordSet* myTable = nullptr;
    RowGroups myGroups;
};
