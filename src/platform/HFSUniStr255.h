#pragma once

#include "platform/MemoryBlock.h"

#include <QString>

// A file name as the catalog services hand it out (512 bytes): a UInt16 count of UTF-16 units,
// then up to 255 units.
class HFSUniStr255 : public MemoryBlock
{
public:
    static constexpr int kSize = 512;
    static constexpr int kLength = 0; // UInt16
    static constexpr int kUnicode = 2; // up to 255 UTF-16 units
    static constexpr int kMaxUnits = 255;

    HFSUniStr255();

    // The name as text; a length beyond 255 units reads as 255.
    QString RBString() const;
    // Stores a name, cut to 255 units.
    void SetString(const QString& name);
};
