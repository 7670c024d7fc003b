#include "streams/RecordLines.h"

#include "streams/LineEscaping.h"
#include "util/Val.h"

#include <cstring>

namespace RecordLines {

namespace {

// The line that starts at `start`: where its bytes end and where the next line starts. A CR
// takes the byte after it along: only CR LF ends a line, and a CR followed by anything else (even
// another CR) is part of the line, scanning on after both bytes. False when the data end before
// the line does and more may come; with atEnd such a line ends at the end of the data.
bool FindLine(QByteArrayView data, qsizetype start, bool atEnd, qsizetype& lineEnd, qsizetype& next)
{
    const char* const bytes = data.data();
    const qsizetype size = data.size();
    qsizetype scan = start;
    while (scan < size) {
        const void* found = std::memchr(bytes + scan, '\r', static_cast<size_t>(size - scan));
        if (found == nullptr)
            break;
        const qsizetype cr = static_cast<const char*>(found) - bytes;
        if (cr + 1 >= size)
            break; // the byte after this CR decides, and it is not there
        if (bytes[cr + 1] == '\n') {
            lineEnd = cr;
            next = cr + 2;
            return true;
        }
        scan = cr + 2;
    }
    if (!atEnd)
        return false;
    lineEnd = size;
    next = size;
    return true;
}

// One line of a record being read: its raw bytes, still escaped.
struct Line
{
    qsizetype start = 0;
    qsizetype end = 0;
};

bool NextLine(QByteArrayView data, qsizetype& position, bool atEnd, Line& line)
{
    if (position >= data.size()) {
        if (!atEnd)
            return false;
        line = Line { data.size(), data.size() };
        return true;
    }
    qsizetype end = 0;
    qsizetype next = 0;
    if (!FindLine(data, position, atEnd, end, next))
        return false;
    line = Line { position, end };
    position = next;
    return true;
}

bool HasEscape(QByteArrayView raw)
{
    return !raw.isEmpty() && std::memchr(raw.data(), '<', static_cast<size_t>(raw.size())) != nullptr;
}

// The value of a line: the buffer's own bytes where nothing is escaped, else the unescaped copy.
// A line at or past the end of the data is the empty (null) value, as a copy would be.
QByteArray Value(QByteArrayView data, const Line& line, Values values)
{
    const QByteArrayView raw = data.sliced(line.start, line.end - line.start);
    if (raw.isEmpty())
        return QByteArray();
    if (values == Values::kViews && !HasEscape(raw))
        return QByteArray::fromRawData(raw.data(), raw.size());
    return General::UnEscape(raw);
}

int32_t Number(QByteArrayView data, const Line& line)
{
    const QByteArrayView raw = data.sliced(line.start, line.end - line.start);
    if (HasEscape(raw))
        return ValInt32(General::UnEscape(raw));
    return ValInt32(raw);
}

} // namespace

bool ReadPacket(QByteArrayView data, qsizetype& position, bool atEnd, Values values, BSpacket& packet)
{
    qsizetype at = position;
    Line codeLine;
    Line typeLine;
    if (!NextLine(data, at, atEnd, codeLine) || !NextLine(data, at, atEnd, typeLine))
        return false;
    const int32_t type = Number(data, typeLine);
    int valueCount = 0;
    switch (type) {
    case BSpacket::kBoolean:
    case BSpacket::kByte:
    case BSpacket::kString:
        valueCount = 1;
        break;
    case BSpacket::kFourStrings:
        valueCount = 4;
        break;
    default:
        break;
    }
    Line valueLines[4];
    for (int i = 0; i < valueCount; ++i) {
        if (!NextLine(data, at, atEnd, valueLines[i]))
            return false;
    }

    BSpacket read;
    read.code = Number(data, codeLine);
    read.type = type;
    switch (type) {
    case BSpacket::kBoolean: {
        const QByteArrayView raw = data.sliced(valueLines[0].start, valueLines[0].end - valueLines[0].start);
        read.bBoolean = HasEscape(raw) ? General::UnEscape(raw) == "1" : raw == "1";
        break;
    }
    case BSpacket::kByte:
        read.bByte = Number(data, valueLines[0]);
        break;
    case BSpacket::kString:
        read.bString = Value(data, valueLines[0], values);
        break;
    case BSpacket::kFourStrings:
        read.bString = Value(data, valueLines[0], values);
        read.bString2 = Value(data, valueLines[1], values);
        read.bString3 = Value(data, valueLines[2], values);
        read.bString4 = Value(data, valueLines[3], values);
        break;
    default:
        break;
    }
    packet = std::move(read);
    position = at;
    return true;
}

QByteArray ReadLine(QByteArrayView data, qsizetype& position)
{
    Line line;
    NextLine(data, position, true, line);
    return Value(data, line, Values::kCopies);
}

} // namespace RecordLines
