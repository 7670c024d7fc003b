#include "server/RowReading.h"

#include "server/pgSQLRecordSet.h"
#include "util/Val.h"

#include <QTimeZone>

namespace RowReading {

int32_t Whole(QStringView text)
{
    return ValInt32(text);
}

double Number(QStringView text)
{
    return Val(text);
}

bool Flag(QStringView text)
{
    return text == u"1";
}

QString GMTTimestamp(const QDateTime& localTime)
{
    // The offset is the one in force at that date and time, not today's; a date with its own
    // zone or offset moves by that.
    return localTime.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDateTime FromGMTTimestamp(const QString& text)
{
    const QString trimmed = text.trimmed();
    qsizetype split = trimmed.indexOf(QLatin1Char(' '));
    if (split < 0)
        split = trimmed.indexOf(QLatin1Char('T'));
    const QDate date
        = QDate::fromString(split < 0 ? trimmed : trimmed.left(split), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return QDateTime();
    if (split < 0)
        return date.startOfDay(QTimeZone::utc());
    // Servers may add a fraction of a second; the model keeps whole seconds.
    QString clock = trimmed.mid(split + 1).trimmed();
    const qsizetype fraction = clock.indexOf(QLatin1Char('.'));
    if (fraction >= 0)
        clock.truncate(fraction);
    QTime time = QTime::fromString(clock, QStringLiteral("HH:mm:ss"));
    if (!time.isValid())
        time = QTime::fromString(clock, QStringLiteral("HH:mm"));
    if (!time.isValid())
        return QDateTime();
    return QDateTime(date, time, QTimeZone::utc());
}

} // namespace RowReading

RowGroups::RowGroups(const pgSQLRecordSet& table, const QString& column)
{
    const int32_t rows = table.RowCount();
    for (int32_t row = 0; row < rows; ++row) {
        // -0 and 0 are one parent.
        const double value = Val(table.FieldAt(row, column)) + 0.0;
        myRows[value].append(row);
    }
}

QList<int32_t> RowGroups::Rows(double value) const
{
    return myRows.value(value + 0.0);
}

ChildRows::ChildRows(pgSQLRecordSet* table, const QString& parentColumn)
    : myTable(table)
{
    if (table)
        myGroups = RowGroups(*table, parentColumn);
}

QList<int32_t> ChildRows::RowsOf(double parentID) const
{
    return myGroups.Rows(parentID);
}
