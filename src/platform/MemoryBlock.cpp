/*
 * Holds a zero-filled byte buffer whose numeric accessors all go through one Read and Write
 * template pair. Each of these checks the range first, then copies raw bytes in native order. The
 * string accessors make the same check themselves, while the raw address bypasses it.
 */
#include "platform/MemoryBlock.h"

#include "platform/RuntimeException.h"

#include <cstring>

// A negative size gives an empty block.
MemoryBlock::MemoryBlock(int size)
    : myBytes(size > 0 ? size : 0, '\0')
{ }

bool MemoryBlock::IsAllZero() const
{
    for (char c : myBytes) {
        if (c != '\0')
            return false;
    }
    return true;
}

void MemoryBlock::CheckRange(int offset, int length) const
{
    // Subtracting from the size avoids the overflow that offset + length could cause. In an 8-byte
    // block, a 4-byte access passes at offset 4 and throws at 5; a length above 8 makes the limit
    // negative, so every offset fails.
    if (offset < 0 || length < 0 || offset > myBytes.size() - length)
        throw OutOfBoundsException(
            QStringLiteral("MemoryBlock: position %1 (%2 bytes) is outside the block of %3 bytes.")
                .arg(offset)
                .arg(length)
                .arg(myBytes.size()));
}

template <typename T> T MemoryBlock::Read(int offset) const
{
    CheckRange(offset, static_cast<int>(sizeof(T)));
    T value;
    // Copying bytes permits offsets that are not aligned for T, where a cast pointer would be
    // undefined behaviour.
    std::memcpy(&value, myBytes.constData() + offset, sizeof(T));
    return value;
}

template <typename T> void MemoryBlock::Write(int offset, T value)
{
    CheckRange(offset, static_cast<int>(sizeof(T)));
    std::memcpy(myBytes.data() + offset, &value, sizeof(T));
}

quint8 MemoryBlock::UInt8Value(int offset) const
{
    return Read<quint8>(offset);
}
qint16 MemoryBlock::Int16Value(int offset) const
{
    return Read<qint16>(offset);
}
quint16 MemoryBlock::UInt16Value(int offset) const
{
    return Read<quint16>(offset);
}
qint32 MemoryBlock::Int32Value(int offset) const
{
    return Read<qint32>(offset);
}
quint32 MemoryBlock::UInt32Value(int offset) const
{
    return Read<quint32>(offset);
}
quint64 MemoryBlock::UInt64Value(int offset) const
{
    return Read<quint64>(offset);
}

QByteArray MemoryBlock::StringValue(int offset, int length) const
{
    CheckRange(offset, length);
    return myBytes.mid(offset, length);
}

void MemoryBlock::SetUInt8Value(int offset, quint8 value)
{
    // T is deduced from the argument, so the parameter's type sets how many bytes are written.
    Write(offset, value);
}
void MemoryBlock::SetInt16Value(int offset, qint16 value)
{
    Write(offset, value);
}
void MemoryBlock::SetUInt16Value(int offset, quint16 value)
{
    Write(offset, value);
}
void MemoryBlock::SetInt32Value(int offset, qint32 value)
{
    Write(offset, value);
}
void MemoryBlock::SetUInt32Value(int offset, quint32 value)
{
    Write(offset, value);
}
void MemoryBlock::SetUInt64Value(int offset, quint64 value)
{
    Write(offset, value);
}

void MemoryBlock::SetStringValue(int offset, const QByteArray& bytes)
{
    CheckRange(offset, bytes.size());
    // Writes no terminator or length; bytes beyond the text keep their old values.
    std::memcpy(myBytes.data() + offset, bytes.constData(), static_cast<size_t>(bytes.size()));
}

void MemoryBlock::Clear()
{
    myBytes.fill('\0');
}

char* MemoryBlock::RawAddress()
{
    // Non-const data() detaches shared storage first, so earlier copies of the bytes stay
    // unchanged.
    return myBytes.data();
}

const char* MemoryBlock::RawAddress() const
{
    return myBytes.constData();
}
