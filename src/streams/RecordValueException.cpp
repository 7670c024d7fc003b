/*
 * Gathers the facts of one refused value and turns them into a single message. The exception
 * starts with record, item, value and problem; callers further up add field, owner and operation
 * as it passes them, and the text is rebuilt after each change.
 */
#include "streams/RecordValueException.h"

RecordValueException::RecordValueException(
    int32_t code, Item item, const QString& value, const QString& problem)
    : myCode(code)
    , myItem(item)
    , myValue(value)
    , myProblem(problem)
{
    Compose();
}

void RecordValueException::SetField(const QString& field)
{
    if (myField.isEmpty()) {
        myField = field;
        Compose();
    }
}

void RecordValueException::SetOwner(const QString& owner)
{
    if (myOwner.isEmpty()) {
        myOwner = owner;
        Compose();
    }
}

void RecordValueException::SetOperation(const QString& operation)
{
    myOperation = operation;
    Compose();
}

// Builds the text from the fields alone, so the setters may be called in any order. With code 7,
// kByte, value 180 and no names it starts "the byte of record 7 holds 180; ".
void RecordValueException::Compose()
{
    // Indexed by Item, so the order must match the enum.
    static const char* const kItemNames[] = { "byte", "first string", "second string" };
    QString text;
    if (!myOperation.isEmpty())
        text += myOperation + QStringLiteral(": ");
    if (!myField.isEmpty()) {
        text += myField;
        if (!myOwner.isEmpty())
            text += QStringLiteral(" of ") + myOwner;
        text += QStringLiteral(" (record %1, %2)").arg(myCode).arg(QLatin1String(kItemNames[myItem]));
    } else {
        text += QStringLiteral("the %2 of record %1").arg(myCode).arg(QLatin1String(kItemNames[myItem]));
        if (!myOwner.isEmpty())
            text += QStringLiteral(" of ") + myOwner;
    }
    text += QStringLiteral(" holds ") + myValue + QStringLiteral("; ") + myProblem + QLatin1Char('.');
    if (!myOperation.isEmpty())
        text += QStringLiteral(" Nothing was saved; the previous file is unchanged.");
    SetMessage(text);
}
