/*
 * Models a row to be inserted: RowValue holds one value of one of several kinds, RowData an
 * ordered list of named values, and DatabaseInsertAction joins such a list with a table name. The
 * order in which columns are first set is the order in which they are later read. References are
 * links to live objects, so GetSize and HasBlankIDField look up the identifiers anew on each call,
 * and their answers can change once a parent gets its identifier or is destroyed.
 */
#include "server/DatabaseAction.h"

#include "platform/RuntimeException.h"
#include "server/IDable.h"

#include <limits>

SQLBinaryData::SQLBinaryData(QByteArray bytes)
    : TheData(std::move(bytes))
{ }

HTTPFileUpload::HTTPFileUpload(QString filename, QByteArray contents)
    : Data(std::move(contents))
    , Filename(std::move(filename))
{ }

RowValue::RowValue(QString text)
    : myValue(std::move(text))
{ }

RowValue::RowValue(int32_t value)
    : myValue(value)
{ }

RowValue::RowValue(double value)
    : myValue(value)
{ }

RowValue::RowValue(bool value)
    : myValue(value)
{ }

RowValue::RowValue(IDable* object)
{
    // A null object creates no link, so the value does not count as a reference that has gone;
    // IsGoneReference tells the two apart.
    if (object)
        myValue = IDableLink(object);
}

RowValue::RowValue(SQLBinaryData bytes)
    : myValue(std::move(bytes))
{ }

RowValue::RowValue(HTTPFileUpload file)
    : myValue(std::move(file))
{ }

RowValue::Kind RowValue::kind() const
{
    // The cast works only while the enumerators of Kind stand in the same order as the
    // alternatives of myValue. Adding or moving one means changing both.
    return static_cast<Kind>(myValue.index());
}

QString RowValue::Text() const
{
    // get_if gives a null pointer for another kind instead of throwing, so asking for the wrong
    // kind yields a default. Nothing is converted: Integer() of a value holding 2.5 is 0, not 2.
    const auto* value = std::get_if<QString>(&myValue);
    return value ? *value : QString();
}

int32_t RowValue::Integer() const
{
    const auto* value = std::get_if<int32_t>(&myValue);
    return value ? *value : 0;
}

double RowValue::Double() const
{
    const auto* value = std::get_if<double>(&myValue);
    return value ? *value : 0.0;
}

bool RowValue::Boolean() const
{
    const auto* value = std::get_if<bool>(&myValue);
    return value ? *value : false;
}

IDable* RowValue::Reference() const
{
    const auto* value = std::get_if<IDableLink>(&myValue);
    // Null has two meanings here, another kind or an object that has gone; callers test kind()
    // first to know which.
    return value ? value->get() : nullptr;
}

bool RowValue::IsGoneReference() const
{
    const auto* value = std::get_if<IDableLink>(&myValue);
    return value && value->IsGone();
}

SQLBinaryData RowValue::Binary() const
{
    const auto* value = std::get_if<SQLBinaryData>(&myValue);
    return value ? *value : SQLBinaryData();
}

HTTPFileUpload RowValue::FileUpload() const
{
    const auto* value = std::get_if<HTTPFileUpload>(&myValue);
    return value ? *value : HTTPFileUpload();
}

void RowData::Set(const QString& column, RowValue value)
{
    // A column that exists keeps its place and only its value changes: setting a, b and then a
    // again leaves the order a, b. The comparison is case-sensitive, so "ID" and "id" are two
    // columns.
    for (auto& existing : myColumns) {
        if (existing.first == column) {
            existing.second = std::move(value);
            return;
        }
    }
    myColumns.append({ column, std::move(value) });
}

bool RowData::HasKey(const QString& column) const
{
    for (const auto& existing : myColumns) {
        if (existing.first == column)
            return true;
    }
    return false;
}

RowValue RowData::Value(const QString& column) const
{
    for (const auto& existing : myColumns) {
        if (existing.first == column)
            return existing.second;
    }
    // A missing column looks the same as one set to an empty value; HasKey distinguishes them.
    return RowValue();
}

QStringList RowData::Keys() const
{
    QStringList keys;
    keys.reserve(myColumns.size());
    for (const auto& existing : myColumns)
        keys.append(existing.first);
    return keys;
}

DatabaseAction::~DatabaseAction() = default;

int32_t DatabaseAction::GetSize() const
{
    return 0;
}

// The row exists from the start, so columns can be set at once. The other constructor stores the
// pointer as given, which may be null, and the methods that read the row check for that.
DatabaseInsertAction::DatabaseInsertAction()
    : Data(std::make_shared<RowData>())
{ }

DatabaseInsertAction::DatabaseInsertAction(QString tableName, std::shared_ptr<RowData> data)
    : TableName(std::move(tableName))
    , Data(std::move(data))
{ }

std::shared_ptr<DatabaseInsertAction> DatabaseInsertAction::Make(const QString& tableName, IDable* destID)
{
    auto action = std::make_shared<DatabaseInsertAction>();
    // The name is taken unchecked; PrepareInsert rejects an unknown table later.
    action->TableName = tableName;
    action->DestID = destID;
    return action;
}

namespace {

// The object a reference column leads to; a row whose parent has gone cannot be measured or sent.
const IDable& referencedObject(const char* operation, const QString& column, const RowValue& value)
{
    // Call this only for values of kind Reference: any other kind also gives null and would be
    // reported as a lost object.
    const IDable* object = value.Reference();
    if (!object) {
        throw NilObjectException(QStringLiteral(
            "DatabaseInsertAction.%1: the column %2 refers to an object that no longer exists.")
                                     .arg(QLatin1StringView(operation), column));
    }
    return *object;
}

qint64 valueShare(const QString& column, const RowValue& value)
{
    switch (value.kind()) {
    case RowValue::Kind::Reference:
        // Counts the characters of the identifier in decimal: 1234 gives 4, and an identifier
        // still at 0 gives 1.
        return QByteArray::number(referencedObject("GetSize", column, value).GetServerID()).size();
    case RowValue::Kind::Text:
        // Measured in UTF-8 bytes, not in characters, so "é" counts 2.
        return value.Text().toUtf8().size();
    case RowValue::Kind::Binary:
        return value.Binary().TheData.size();
    case RowValue::Kind::FileUpload:
        return value.FileUpload().Data.size();
    default:
        // Numbers, flags and empty values add nothing beyond the fixed amount GetSize counts per
        // column.
        return 0;
    }
}

} // namespace

int32_t DatabaseInsertAction::GetSize() const
{
    if (!Data)
        throw NilObjectException(QStringLiteral("DatabaseInsertAction.GetSize: the row has no columns."));
    // Summed wide: a row of large files may pass what 32 bits hold.
    qint64 size = TableName.toUtf8().size();
    // Table "notes" with one column "id" referring to row 1234 gives 5 + (2 + 5 + 4) = 16.
    for (const auto& [column, value] : Data->Columns())
        size += column.toUtf8().size() + 5 + valueShare(column, value);
    // Larger sums stop at 2147483647 rather than wrapping to a negative size.
    return size > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                      : static_cast<int32_t>(size);
}

bool DatabaseInsertAction::HasBlankIDField() const
{
    if (!Data) {
        throw NilObjectException(
            QStringLiteral("DatabaseInsertAction.HasBlankIDField: the row has no columns."));
    }
    for (const auto& [column, value] : Data->Columns()) {
        // The kind is tested first, so referencedObject sees references only. The search ends at
        // the first identifier 0, and a lost object further on is then not reported. A true result
        // means that PrepareInsert would refuse the row for now.
        if (value.kind() == RowValue::Kind::Reference
            && referencedObject("HasBlankIDField", column, value).GetServerID() == 0)
            return true;
    }
    return false;
}
