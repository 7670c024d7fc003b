/*
 * Allocates the buffer and reads its two attribute words; callers test the header's bits.
 */
#include "platform/GetVolParmsInfoBuffer.h"

GetVolParmsInfoBuffer::GetVolParmsInfoBuffer()
    : MemoryBlock(kSize)
{ }

quint32 GetVolParmsInfoBuffer::vMAttrib() const
{
    return UInt32Value(kAttrib);
}

quint32 GetVolParmsInfoBuffer::vMExtendedAttributes() const
{
    return UInt32Value(kExtendedAttributes);
}
