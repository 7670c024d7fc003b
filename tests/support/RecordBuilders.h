#pragma once

#include "streams/BSpacket.h"

#include <QByteArray>

// Single records of each shape, for tests that write or read records.
namespace records {

inline BSpacket Flag(int32_t code, bool value)
{
    BSpacket p(code, BSpacket::kBoolean);
    p.bBoolean = value;
    return p;
}

inline BSpacket Byte(int32_t code, int32_t value)
{
    BSpacket p(code, BSpacket::kByte);
    p.bByte = value;
    return p;
}

inline BSpacket Str(int32_t code, const QByteArray& value)
{
    BSpacket p(code, BSpacket::kString);
    p.bString = value;
    return p;
}

inline BSpacket Four(int32_t code, const QByteArray& s1, const QByteArray& s2, const QByteArray& s3,
    const QByteArray& s4 = QByteArray())
{
    BSpacket p(code, BSpacket::kFourStrings);
    p.bString = s1;
    p.bString2 = s2;
    p.bString3 = s3;
    p.bString4 = s4;
    return p;
}

// Only the third string, as most four-string records carry their value.
inline BSpacket Third(int32_t code, const QByteArray& s3)
{
    return Four(code, QByteArray(), QByteArray(), s3);
}

} // namespace records
