#pragma once

#include "streams/SmartStream.h"

#include <QByteArray>

// Reads records in the line form from received bytes, decompressed first when the sender
// compressed them. Each line is scanned once, from where the previous one ended (RecordLines);
// numbers are read where they lie and every string value is copied once, so a record stays
// whole after the buffer changes.
// Reading at the end is not an error: every line read there is empty, as the readers expect.
class SmartReadBuffer : public SmartStream
{
public:
    BSpacket readPacket() override;
    void writePacket(const BSpacket& packet) override;
    void writePString(const QByteArray& text) override;
    QByteArray readPString() override;
    bool eof() override;
    // Drops the data; the buffer then holds none.
    void close() override;
    bool isEncrypted() const override;
    void isEncrypted(bool encrypted) override;
    // The data become the decompressed block (GZip::Uncompress and its errors), read from the
    // start. On an error the buffer keeps what it held.
    void SetBinaryData(const QByteArray& data, qint64 uncompressedSize);
    // The data as they are, read from the start.
    void SetBinaryData(const QByteArray& data);
    qint64 getPosition() override;
    qint64 getLength() override;

private:
    QByteArray readLine();
    void requireData(const char* operation) const;

    QByteArray myData;
    qsizetype myPosition = 0;
    bool myHasData = false;
};
