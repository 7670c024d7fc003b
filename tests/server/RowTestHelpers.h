/*
 * Gives the row tests their shared tools: building a result table from texts, reducing insert
 * actions to lists that can be compared, and turning a raised exception into text. A test usually
 * makes its input with Table and Names, runs the code, and compares what Tables, ColumnNames,
 * Column or Raised return. The PrintTo overloads are called by GoogleTest when it describes a
 * failed comparison.
 */
#pragma once

#include "platform/RuntimeException.h"
#include "server/DatabaseAction.h"
#include "server/IDable.h"
#include "server/pgSQLRecordSet.h"
#include "support/QtPrinters.h"
#include "util/InvalidParameterException.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <memory>
#include <ostream>

// GoogleTest finds PrintTo through the namespace of the printed type, so both overloads stand
// outside RowTests. Milliseconds are shown because two times may differ in nothing else.
inline void PrintTo(const QDateTime& moment, std::ostream* out)
{
    *out << moment.toString(Qt::ISODateWithMs).toStdString();
}

// Shows a column value in a failure message. Tests never compare a password column with
// EXPECT_EQ: its value must not reach a message (see SecretEquals).
inline void PrintTo(const RowValue& value, std::ostream* out)
{
    // There is no default case, so a compiler can warn when a new Kind is not handled here.
    switch (value.kind()) {
    case RowValue::Kind::Empty:
        *out << "(empty)";
        break;
    case RowValue::Kind::Text:
        *out << "text \"" << value.Text().toStdString() << '"';
        break;
    case RowValue::Kind::Integer:
        *out << "integer " << value.Integer();
        break;
    case RowValue::Kind::Double:
        *out << "double " << value.Double();
        break;
    case RowValue::Kind::Boolean:
        *out << "boolean " << (value.Boolean() ? "true" : "false");
        break;
    case RowValue::Kind::Reference:
        // The pointer is tested before GetServerID is called on it, because the object may have
        // been destroyed while the value still refers to it.
        if (!value.Reference()) {
            *out << "reference to an object that has gone";
            break;
        }
        *out << "reference to " << static_cast<const void*>(value.Reference()) << " (id "
             << value.Reference()->GetServerID() << ')';
        break;
    case RowValue::Kind::Binary:
        *out << "binary of " << value.Binary().TheData.size() << " bytes";
        break;
    case RowValue::Kind::FileUpload:
        *out << "upload \"" << value.FileUpload().Filename.toStdString() << "\" of "
             << value.FileUpload().Data.size() << " bytes";
        break;
    }
}

namespace RowTests {

// A parent row stand-in whose identifier a test sets.
class Parent : public IDable
{
public:
    explicit Parent(int32_t id = 0)
        : id(id)
    { }
    int32_t GetServerID() const override { return id; }
    // The second argument is ignored, and a later call simply replaces the identifier.
    void SetServerID(int32_t newID, int32_t) override { id = newID; }
    int32_t id;
};

// Order and repeats are kept, so comparing against this list checks the sequence and the count as
// well as the names.
inline QStringList Names(std::initializer_list<const char*> list)
{
    QStringList result;
    for (const char* name : list)
        result.append(QString::fromUtf8(name));
    return result;
}

// An action without data gives an empty list, so it can be compared like the others.
inline QStringList ColumnNames(const DatabaseInsertAction& action)
{
    return action.Data ? action.Data->Keys() : QStringList();
}

// Needs an action whose Data is set, since the pointer is not tested here as it is in ColumnNames.
inline RowValue Column(const DatabaseInsertAction& action, const char* name)
{
    return action.Data->Value(QString::fromUtf8(name));
}

// Whether a secret column holds the expected text, for EXPECT_TRUE: the value stays out of
// every message.
inline bool SecretEquals(const DatabaseInsertAction& action, const char* column, const QString& expected)
{
    const RowValue value = Column(action, column);
    // The kind is tested first, so Text() is read from a text value alone and a column of another
    // kind gives false.
    return value.kind() == RowValue::Kind::Text && value.Text() == expected;
}

inline QStringList Tables(const QList<std::shared_ptr<DatabaseInsertAction>>& actions)
{
    QStringList tables;
    for (const auto& action : actions)
        tables.append(action->TableName);
    return tables;
}

// What an action raised: "ok", or the exception's class and message.
inline QString Raised(const std::function<void()>& action)
{
    // Handlers are tried from top to bottom, so the general RuntimeException stands last: a class
    // derived from it must be caught above it to keep its own name in the text. An exception of a
    // type not listed passes on to the test.
    try {
        action();
    } catch (const OutOfBoundsException& e) {
        return QStringLiteral("OutOfBoundsException ") + e.Message();
    } catch (const NilObjectException& e) {
        return QStringLiteral("NilObjectException ") + e.Message();
    } catch (const UnsupportedFormatException& e) {
        return QStringLiteral("UnsupportedFormatException ") + e.Message();
    } catch (const InvalidParameterException& e) {
        return QStringLiteral("InvalidParameterException ") + e.Message();
    } catch (const RuntimeException& e) {
        return QStringLiteral("RuntimeException ") + e.Message();
    }
    return QStringLiteral("ok");
}

// A result table with these column names and rows of texts.
inline std::shared_ptr<pgSQLRecordSet> Table(const QStringList& names, const QList<QStringList>& rows = {})
{
    // The record set takes the row count first and the column count second.
    auto table = std::make_shared<pgSQLRecordSet>(
        static_cast<int32_t>(rows.size()), static_cast<int32_t>(names.size()));
    table->FieldNames = names;
    // Each list replaces a whole row, so it should hold one text for each name, in the order of
    // the names.
    for (qsizetype r = 0; r < rows.size(); ++r)
        table->Data[r] = rows.at(r);
    return table;
}

} // namespace RowTests
