#pragma once

#include "server/IDableLink.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <utility>
#include <variant>

// A column value of bytes: the file of a picture, a sound or a movie.
class SQLBinaryData
{
public:
    SQLBinaryData() = default;
    explicit SQLBinaryData(QByteArray bytes);

    QByteArray TheData;

    friend bool operator==(const SQLBinaryData&, const SQLBinaryData&) = default;
};

// A column value that is a file to upload, with the file's name.
class HTTPFileUpload
{
public:
    HTTPFileUpload() = default;
    HTTPFileUpload(QString filename, QByteArray contents);

    QByteArray Data;
    QString Filename;

    friend bool operator==(const HTTPFileUpload&, const HTTPFileUpload&) = default;
};

// One column's value in a row to insert. A reference names another row through the model object
// that stands for it: the object's server identifier is read when the row is sent, so a row can
// be made before its parent has a row of its own. The referenced object is not owned; whoever
// carries the actions out keeps the model alive until they are sent. A reference whose object has
// gone meanwhile leads to none, and the operations that need its identifier refuse the row.
class RowValue
{
public:
    enum class Kind
    {
        Empty,
        Text,
        Integer,
        Double,
        Boolean,
        Reference,
        Binary,
        FileUpload,
    };

    RowValue() = default;
    RowValue(QString text);
    RowValue(int32_t value);
    RowValue(double value);
    RowValue(bool value);
    // A null object is an empty value.
    RowValue(IDable* object);
    RowValue(SQLBinaryData bytes);
    RowValue(HTTPFileUpload file);
    // A C string would silently become a Boolean.
    RowValue(const char*) = delete;

    Kind kind() const;
    bool IsEmpty() const { return kind() == Kind::Empty; }

    // The value of its kind; a value of another kind gives the kind's empty value (the empty
    // text, 0, false, null, empty bytes).
    QString Text() const;
    int32_t Integer() const;
    double Double() const;
    bool Boolean() const;
    // Null also for a reference whose object has gone (see IsGoneReference).
    IDable* Reference() const;
    bool IsGoneReference() const;
    SQLBinaryData Binary() const;
    HTTPFileUpload FileUpload() const;

    friend bool operator==(const RowValue&, const RowValue&) = default;

private:
    std::variant<std::monostate, QString, int32_t, double, bool, IDableLink, SQLBinaryData, HTTPFileUpload>
        myValue;
};

// The columns of one row in the order in which they were first set. Setting a column again
// replaces its value where it stands.
class RowData
{
public:
    using Column = std::pair<QString, RowValue>;

    void Set(const QString& column, RowValue value);
    bool HasKey(const QString& column) const;
    // The column's value; an empty value for a column the row does not have.
    RowValue Value(const QString& column) const;
    qsizetype Count() const { return myColumns.size(); }
    QStringList Keys() const;
    const QList<Column>& Columns() const { return myColumns; }

private:
    QList<Column> myColumns;
};

// Something to do on the results server.
class DatabaseAction
{
public:
    virtual ~DatabaseAction();
    // The bytes the action carries; 0 for an action that carries none.
    virtual int32_t GetSize() const;
};

// One row to insert into `TableName`. `DestID` is the model object that the row stands for: it
// takes the new row's server identifier once the row is inserted, so later rows that name it as
// their parent refer to the new row. Like the references in `Data`, it is not owned and leads to
// none once its object is gone.
class DatabaseInsertAction : public DatabaseAction
{
public:
    // An empty row of no table.
    DatabaseInsertAction();
    // The row of `tableName` whose columns are `data` itself, not a copy: a later change to that
    // dictionary is a change to the row. A null dictionary gives an action without columns, on
    // which GetSize and HasBlankIDField raise NilObjectException.
    DatabaseInsertAction(QString tableName, std::shared_ptr<RowData> data);

    QString TableName;
    std::shared_ptr<RowData> Data;
    IDableLink DestID;
    int32_t DestIDIdentifier = 0;

    // The row's size in bytes: the table name's UTF-8 bytes, and for each column its name's
    // bytes plus 5 plus its value's share (a text's bytes, a binary value's or upload's bytes,
    // the decimal text of a referenced object's current identifier; 0 for numbers, flags and
    // empty values). Saturates at the Int32 limit. NilObjectException for a column that refers
    // to an object that has gone.
    int32_t GetSize() const override;
    // Whether a column still refers to an object without a server identifier (0), so that the
    // row cannot be sent before that parent has its own row. NilObjectException for a column
    // that refers to an object that has gone: that row can never be sent.
    bool HasBlankIDField() const;

    // A new action with an empty row, for the writers that fill one column at a time.
    static std::shared_ptr<DatabaseInsertAction> Make(const QString& tableName, IDable* destID = nullptr);
};

using DatabaseInsertActions = QList<std::shared_ptr<DatabaseInsertAction>>;
