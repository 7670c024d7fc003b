#pragma once

#include "streams/SmartStream.h"

#include <QByteArray>
#include <QByteArrayView>

// Writes records in the line form into a memory block: each value escaped onto one line ended by
// CR LF, with no conversion of encoding and no cipher. The block starts at 1 MiB and only ever
// doubles, so writing a large quiz copies each line once. It is never emptied or rewound; its
// bytes may be asked for any number of times, as they are or compressed.
class SmartWriteBuffer : public SmartStream
{
public:
    static constexpr qsizetype kInitialSize = 1048576;

    SmartWriteBuffer();
    // A block that starts at initialSize bytes (at least 64) instead: for many small buffers in a
    // row, where setting aside a mebibyte for each would cost more than the writing itself.
    explicit SmartWriteBuffer(qsizetype initialSize);

    bool eof() override;
    BSpacket readPacket() override;
    QByteArray readPString() override;
    void writePacket(const BSpacket& packet) override;
    void writePString(const QByteArray& text) override;
    // Appends the escaped text and CR LF.
    void writeLine(const QByteArray& text);
    void isEncrypted(bool encrypted) override;
    bool isEncrypted() const override;
    void close() override;
    // The bytes written so far: as they are when uncompressed is true, else compressed at level 1.
    QByteArray GetBinaryData(bool uncompressed) const;
    // The number of bytes written so far (uncompressed).
    qint64 GetBinaryDataLength() const;
    qint64 getPosition() override;
    qint64 getLength() override;

protected:
    QByteArray myData;

private:
    void appendLine(QByteArrayView escaped);

    qsizetype dataLocation = 0;
};
