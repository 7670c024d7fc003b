#pragma once

#include <QByteArray>

// A block of bytes with typed reads and writes at byte positions, in the machine's native byte
// order, and a raw address for service calls. The file-system records are built on it. A position
// outside the block raises OutOfBoundsException instead of touching memory it does not own.
class MemoryBlock
{
public:
    explicit MemoryBlock(int size = 0);
    virtual ~MemoryBlock() = default;

    int Size() const { return static_cast<int>(myBytes.size()); }
    const QByteArray& Bytes() const { return myBytes; }
    bool IsAllZero() const;

    quint8 UInt8Value(int offset) const;
    qint16 Int16Value(int offset) const;
    quint16 UInt16Value(int offset) const;
    qint32 Int32Value(int offset) const;
    quint32 UInt32Value(int offset) const;
    quint64 UInt64Value(int offset) const;
    QByteArray StringValue(int offset, int length) const;

    void SetUInt8Value(int offset, quint8 value);
    void SetInt16Value(int offset, qint16 value);
    void SetUInt16Value(int offset, quint16 value);
    void SetInt32Value(int offset, qint32 value);
    void SetUInt32Value(int offset, quint32 value);
    void SetUInt64Value(int offset, quint64 value);
    void SetStringValue(int offset, const QByteArray& bytes);

    // Sets every byte to zero, keeping the size.
    void Clear();

    // The block's first byte, for handing the record to a service.
    char* RawAddress();
    const char* RawAddress() const;

private:
    void CheckRange(int offset, int length) const;
    template <typename T> T Read(int offset) const;
    template <typename T> void Write(int offset, T value);

    QByteArray myBytes;
};
