#pragma once

#include <QIODevice>

// A device that takes a given number of bytes and then refuses every write, like a full disk;
// reading from it always fails. For the writers' handling of a stream that stops taking data.
class FailingDevice : public QIODevice
{
public:
    explicit FailingDevice(qint64 room)
        : myRoom(room)
    {
        open(QIODevice::ReadWrite);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 length) override
    {
        if (length > myRoom) {
            setErrorString(QStringLiteral("disk full"));
            return -1;
        }
        myRoom -= length;
        return length;
    }

private:
    qint64 myRoom;
};
