#pragma once

#include "platform/RuntimeException.h"

#include <QString>
#include <cstdint>

// A value that a record of the binary form (quiz and results files) cannot hold as it is: a
// number outside the signed byte of a byte record, or a text longer than the 255 bytes of a
// short string. Raised before anything of the record is written. The stream knows only the
// record's code and which of its items failed; the writer that knows what the record stands for
// names the field, and the quiz's writer says which question or student it belongs to, so the
// message tells the user which setting or field to change.
class RecordValueException : public RuntimeException
{
public:
    enum Item
    {
        kByte,
        kFirstString,
        kSecondString,
    };

    // value: the value as the message shows it ("180", "a text of 300 bytes"); problem: why the
    // record cannot hold it.
    RecordValueException(int32_t code, Item item, const QString& value, const QString& problem);

    Item FailedItem() const { return myItem; }

    // The field the value belongs to ("Quiz.timeLimit"). The first name given stays: the
    // innermost writer knows the field best.
    void SetField(const QString& field);
    // Whose field it is ("question 3"); the first one given stays.
    void SetOwner(const QString& owner);
    // The operation that was refused ("Quiz.SaveQuiz"); the message then says that nothing of it
    // took effect.
    void SetOperation(const QString& operation);

private:
    void Compose();

    int32_t myCode = 0;
    Item myItem = kByte;
    QString myValue;
    QString myProblem;
    QString myField;
    QString myOwner;
    QString myOperation;
};
