#pragma once

#include "streams/BSpacket.h"

#include <QByteArray>

// The one interface through which every record is written and read, so the same writer produces
// a file (binary form) or a network buffer (line form). A stream that does not serve an
// operation raises a RuntimeException naming itself and the operation.
class SmartStream
{
public:
    virtual ~SmartStream() = default;

    // Reads the next record. Does not check for the end: readers ask eof() after each record.
    virtual BSpacket readPacket() = 0;
    virtual void writePacket(const BSpacket& packet) = 0;
    // One string on its own, ahead of the records (a file's marker).
    virtual void writePString(const QByteArray& text) = 0;
    virtual QByteArray readPString() = 0;
    virtual bool eof() = 0;
    virtual void close() = 0;
    // Whether strings pass through the string cipher.
    virtual bool isEncrypted() const = 0;
    virtual void isEncrypted(bool encrypted) = 0;
    // Positions and lengths in bytes.
    virtual qint64 getPosition() = 0;
    virtual qint64 getLength() = 0;
};
