/*
 * Converts between text and the counted UTF-16 record. Unit i sits at 2 + 2 * i, so the last of
 * 255 ends exactly at byte 512.
 */
#include "platform/HFSUniStr255.h"

#include <algorithm>

HFSUniStr255::HFSUniStr255()
    : MemoryBlock(kSize)
{ }

QString HFSUniStr255::RBString() const
{
    const int units = std::min<int>(UInt16Value(kLength), kMaxUnits);
    QString name;
    name.reserve(units);
    for (int i = 0; i < units; ++i)
        name.append(QChar(UInt16Value(kUnicode + 2 * i)));
    return name;
}

void HFSUniStr255::SetString(const QString& name)
{
    // Clearing first keeps a longer, earlier name from leaving units behind.
    Clear();
    const int units = std::min<int>(static_cast<int>(name.size()), kMaxUnits);
    SetUInt16Value(kLength, static_cast<quint16>(units));
    for (int i = 0; i < units; ++i)
        SetUInt16Value(kUnicode + 2 * i, name.at(i).unicode());
}
