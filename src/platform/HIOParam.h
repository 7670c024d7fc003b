#pragma once

#include "platform/MemoryBlock.h"

// The file-system parameter block (50 bytes) through which the volume query is asked. The 32-bit
// layout it was made for holds a 4-byte buffer address; a 64-bit address does not fit there, so
// this stand-in keeps the buffer's address in the eight bytes from position 28 (the 32-bit layout's
// unused ioMisc and its ioBuffer). The other positions are the published ones.
class HIOParam : public MemoryBlock
{
public:
    static constexpr int kSize = 50;

    static constexpr int kResult = 16; // Int16, ioResult
    static constexpr int kVRefNum = 22; // Int16, ioVRefNum
    static constexpr int kBuffer = 28; // the buffer's address (see above)
    static constexpr int kReqCount = 36; // UInt32, ioReqCount
    static constexpr int kActCount = 40; // UInt32, ioActCount

    HIOParam();

    qint16 ioVRefNum() const;
    void SetIoVRefNum(qint16 vRefNum);
    char* ioBuffer() const;
    void SetIoBuffer(char* buffer);
    quint32 ioReqCount() const;
    void SetIoReqCount(quint32 count);
};
