#include "session/LineBuffer.h"

#include <QIODevice>
#include <algorithm>
#include <cstring>

void LineBuffer::Append(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    if (myStart == myData.size() && myStart > 0) {
        myData.clear();
        myStart = 0;
        myScanned = 0;
    }
    myData.append(bytes);
}

int64_t LineBuffer::AppendFrom(QIODevice& device, int64_t count)
{
    if (count <= 0)
        return 0;
    if (myStart == myData.size() && myStart > 0) {
        myData.clear();
        myStart = 0;
        myScanned = 0;
    }
    const qsizetype old = myData.size();
    myData.resize(old + count);
    const qint64 got = device.read(myData.data() + old, count);
    myData.resize(old + std::max<qint64>(got, 0));
    return std::max<qint64>(got, 0);
}

void LineBuffer::Reserve(int64_t count)
{
    if (myStart > 0) {
        myData.remove(0, myStart);
        myScanned -= myStart;
        myStart = 0;
    }
    if (count > 0 && myData.capacity() < myData.size() + count)
        myData.reserve(myData.size() + count);
}

void LineBuffer::Clear()
{
    myData.clear();
    myStart = 0;
    myScanned = 0;
}

int64_t LineBuffer::FindLineEnd()
{
    int64_t from = std::max(myScanned, myStart);
    const int64_t end = myData.size();
    const char* data = myData.constData();
    while (from + 1 < end) {
        const void* hit = std::memchr(data + from, '\r', static_cast<size_t>(end - from - 1));
        if (hit == nullptr)
            break;
        const int64_t cr = static_cast<const char*>(hit) - data;
        if (data[cr + 1] == '\n') {
            myScanned = cr;
            return cr;
        }
        from = cr + 1;
    }
    // A CR in the last byte may still be followed by its LF: the next search starts there.
    myScanned = std::max(myStart, end - 1);
    return -1;
}

bool LineBuffer::HasLine()
{
    return FindLineEnd() >= 0;
}

bool LineBuffer::LineTooLong()
{
    return FindLineEnd() < 0 && Size() > kMaxLineLength;
}

QByteArray LineBuffer::ReadLine(bool peek)
{
    const int64_t cr = FindLineEnd();
    if (cr < 0)
        return QByteArray();
    QByteArray line = myData.mid(myStart, cr - myStart);
    if (!peek) {
        myStart = cr + 2;
        myScanned = myStart;
        Compact();
    }
    return line;
}

QByteArray LineBuffer::Take(int64_t count)
{
    count = std::clamp<int64_t>(count, 0, Size());
    QByteArray taken;
    if (myStart == 0 && count > 64 * 1024) {
        // A large block at the front: hand over the storage instead of copying it, keeping only
        // what came after it.
        QByteArray rest = myData.mid(count);
        myData.truncate(count);
        taken = std::move(myData);
        myData = std::move(rest);
        myScanned = 0;
        return taken;
    }
    taken = myData.mid(myStart, count);
    myStart += count;
    myScanned = std::max(myScanned, myStart);
    Compact();
    return taken;
}

void LineBuffer::Discard(int64_t count)
{
    myStart += std::clamp<int64_t>(count, 0, Size());
    myScanned = std::max(myScanned, myStart);
    if (myStart == myData.size()) {
        // Everything read: the room stays for the next bytes, which a block's pieces fill one
        // read after the other.
        myData.resize(0);
        myStart = 0;
        myScanned = 0;
    } else {
        Compact();
    }
}

void LineBuffer::Compact()
{
    if (myStart == myData.size()) {
        myData.clear();
        myStart = 0;
        myScanned = 0;
    } else if (myStart > 64 * 1024 && myStart * 2 > myData.size()) {
        // Many lines were taken from the front: drop them so the buffer does not grow for ever.
        myData.remove(0, myStart);
        myScanned -= myStart;
        myStart = 0;
    }
}
