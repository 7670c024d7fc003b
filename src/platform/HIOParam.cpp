/*
 * Reads and writes the query's fields at fixed positions. The block holds only the buffer's
 * address, in bytes 28 to 35, so the caller must keep that buffer alive while it is used.
 */
#include "platform/HIOParam.h"

HIOParam::HIOParam()
    : MemoryBlock(kSize)
{ }

qint16 HIOParam::ioVRefNum() const
{
    return Int16Value(kVRefNum);
}

void HIOParam::SetIoVRefNum(qint16 vRefNum)
{
    SetInt16Value(kVRefNum, vRefNum);
}

char* HIOParam::ioBuffer() const
{
    return reinterpret_cast<char*>(static_cast<quintptr>(UInt64Value(kBuffer)));
}

void HIOParam::SetIoBuffer(char* buffer)
{
    SetUInt64Value(kBuffer, static_cast<quint64>(reinterpret_cast<quintptr>(buffer)));
}

quint32 HIOParam::ioReqCount() const
{
    return UInt32Value(kReqCount);
}

void HIOParam::SetIoReqCount(quint32 count)
{
    SetUInt32Value(kReqCount, count);
}
