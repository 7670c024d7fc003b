#pragma once

#include "platform/MemoryBlock.h"

// The volume-parameters buffer (32 bytes) that the volume query fills. The safe exchange reads two
// attribute words from it to learn which exchange services a volume offers.
class GetVolParmsInfoBuffer : public MemoryBlock
{
public:
    static constexpr int kSize = 32;

    static constexpr int kVersion = 0; // Int16
    static constexpr int kAttrib = 2; // UInt32, vMAttrib
    static constexpr int kExtendedAttributes = 20; // UInt32, vMExtendedAttributes

    // vMAttrib: the volume keeps file identifiers (and so offers the older file exchange).
    static constexpr quint32 bHasFileIDs = 0x40;
    // vMExtendedAttributes: the volume offers the object exchange.
    static constexpr quint32 bSupportsFSExchangeObjects = 0x08;

    GetVolParmsInfoBuffer();

    quint32 vMAttrib() const;
    quint32 vMExtendedAttributes() const;
};
