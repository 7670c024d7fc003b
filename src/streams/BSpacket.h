#pragma once

#include <QByteArray>
#include <cstdint>

// One tagged record: a code that says what the record means and one value of one of four
// shapes (`type`): 0 Boolean, 1 byte, 2 one string, 3 four strings. Any other type carries only
// its code and type. Strings stay bytes all the way from the stream to the record fields, so
// picture and movie data round-trip byte for byte; fields that are text are decoded by whoever
// reads them.
class BSpacket
{
public:
    enum Type : int32_t
    {
        kBoolean = 0,
        kByte = 1,
        kString = 2,
        kFourStrings = 3
    };

    BSpacket() = default;
    BSpacket(int32_t code, int32_t type)
        : code(code)
        , type(type)
    { }

    // The record afresh, with this code and type and every value empty: a reader fills one record
    // in place from one read to the next.
    void Reset(int32_t newCode, int32_t newType)
    {
        code = newCode;
        type = newType;
        bByte = 0;
        bBoolean = false;
        bString = QByteArray();
        bString2 = QByteArray();
        bString3 = QByteArray();
        bString4 = QByteArray();
    }

    // How many value lines a record of this type has in the line form: one for the Boolean, the
    // byte and the string, four for the four strings, none for any other type.
    static int ValueLines(int32_t type)
    {
        switch (type) {
        case kBoolean:
        case kByte:
        case kString:
            return 1;
        case kFourStrings:
            return 4;
        default:
            return 0;
        }
    }

    QByteArray bString;
    int32_t code = -1;
    int32_t bByte = 0;
    bool bBoolean = false;
    int32_t type = 0;
    QByteArray bString2;
    QByteArray bString3;
    QByteArray bString4;
};
