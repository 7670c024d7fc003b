/*
 * Turns an insert action into the text of an SQL statement and the list of values to bind.
 * PrepareInsert checks the table, then walks the columns once, checking each name before
 * boundValue converts its value. Any failure is thrown before a result is returned, so a caller
 * never gets half a statement. References are resolved to identifiers at this moment, which is why
 * parent rows must have been sent earlier.
 */
#include "server/BoundInsert.h"

#include "platform/RuntimeException.h"
#include "server/DatabaseAction.h"
#include "server/IDable.h"
#include "server/ResultsServerTables.h"
#include "util/InvalidParameterException.h"

namespace {

QString quotedName(const QString& name)
{
    // Only names from the fixed list get here, and none holds a quote; quoting keeps words such
    // as "id" and "name" from ever being read as keywords.
    return QLatin1Char('"') + name + QLatin1Char('"');
}

QVariant boundValue(const DatabaseInsertAction& action, const QString& column, const RowValue& value)
{
    switch (value.kind()) {
    case RowValue::Kind::Empty:
        // An invalid QVariant is what Qt SQL binds as NULL.
        return QVariant();
    case RowValue::Kind::Text: {
        // A null text would be bound as NULL; the column holds a text, empty or not.
        const QString text = value.Text();
        return text.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(text);
    }
    case RowValue::Kind::Integer:
        return QVariant(value.Integer());
    case RowValue::Kind::Double:
        return QVariant(value.Double());
    case RowValue::Kind::Boolean:
        return QVariant(value.Boolean() ? 1 : 0);
    case RowValue::Kind::Reference: {
        // The kind is already known to be a reference, so a null pointer here means that the
        // object has gone, not that the column was left empty.
        const IDable* parent = value.Reference();
        if (!parent) {
            throw NilObjectException(
                QStringLiteral("PrepareInsert: the %1 row's column %2 refers to an object that no "
                               "longer exists.")
                    .arg(action.TableName, column));
        }
        // Identifier 0 marks an object without a row on the server; binding it would store a link
        // to nothing.
        const int32_t id = parent->GetServerID();
        if (id == 0) {
            throw RuntimeException(
                QStringLiteral("PrepareInsert: the %1 row's column %2 refers to a row that "
                               "has not been sent yet.")
                    .arg(action.TableName, column));
        }
        return QVariant(id);
    }
    case RowValue::Kind::Binary: {
        const QByteArray bytes = value.Binary().TheData;
        // A null QByteArray would be bound as NULL as well; the one built from "" is empty but not
        // null.
        return bytes.isNull() ? QVariant(QByteArray("")) : QVariant(bytes);
    }
    case RowValue::Kind::FileUpload: {
        const QByteArray bytes = value.FileUpload().Data;
        return bytes.isNull() ? QVariant(QByteArray("")) : QVariant(bytes);
    }
    }
    // Reached only by a kind without a case above; a new kind needs its own case, or its value is
    // stored as NULL.
    return QVariant();
}

} // namespace

BoundInsert PrepareInsert(const DatabaseInsertAction& action)
{
    if (!action.Data)
        throw NilObjectException(
            QStringLiteral("PrepareInsert: the %1 row has no columns.").arg(action.TableName));
    // Names cannot be bound like values and have to stand in the statement's text, so they are
    // compared with the fixed list before they are used there.
    if (!ResultsServerTables::IsKnownTable(action.TableName)) {
        throw InvalidParameterException(
            QStringLiteral("PrepareInsert: \"%1\" is not a table of the results server.")
                .arg(action.TableName));
    }
    BoundInsert insert;
    QStringList names;
    QStringList placeholders;
    for (const auto& [column, value] : action.Data->Columns()) {
        if (!ResultsServerTables::IsKnownColumn(action.TableName, column)) {
            throw InvalidParameterException(
                QStringLiteral("PrepareInsert: \"%1\" is not a column of the %2 table.")
                    .arg(column, action.TableName));
        }
        // The lists grow in the same pass, so the n-th name, placeholder and value belong
        // together. Skipping a column in one of them would shift the values after it into wrong
        // columns.
        insert.Columns.append(column);
        insert.Values.append(boundValue(action, column, value));
        names.append(quotedName(column));
        placeholders.append(QStringLiteral("?"));
    }
    if (names.isEmpty()) {
        // A row with no columns is still a row, and SQL has no empty column list for it, hence the
        // separate form.
        insert.Statement = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quotedName(action.TableName));
    } else {
        // With two columns A and B of table T this gives INSERT INTO "T" ("A", "B") VALUES (?, ?).
        // Passing the parts in one arg call keeps a percent sign in one part from being taken as a
        // place for the next.
        insert.Statement = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(quotedName(action.TableName), names.join(QStringLiteral(", ")),
                                   placeholders.join(QStringLiteral(", ")));
    }
    return insert;
}
