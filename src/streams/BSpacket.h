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

    QByteArray bString;
    int32_t code = -1;
    int32_t bByte = 0;
    bool bBoolean = false;
    int32_t type = 0;
    QByteArray bString2;
    QByteArray bString3;
    QByteArray bString4;
};
