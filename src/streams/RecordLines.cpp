#include "streams/RecordLines.h"

#include "streams/LineEscaping.h"
#include "util/Val.h"

#include <bit>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace RecordLines {

namespace {

// Where the next CR at or after `p` lies (`end` when there is none), and whether a "<" comes
// before it. Sixteen bytes are looked at in one step where the processor allows, which suits the
// line form's many short lines (a code, a type, a number) as well as its long texts.
const char* FindCR(const char* p, const char* const end, bool& sawLess)
{
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i less = _mm_set1_epi8('<');
    while (end - p >= 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto crMask = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, cr)));
        const auto lessMask = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, less)));
        if (crMask != 0) {
            const int at = std::countr_zero(crMask);
            sawLess = sawLess || (lessMask & ((1u << at) - 1)) != 0;
            return p + at;
        }
        sawLess = sawLess || lessMask != 0;
        p += 16;
    }
#endif
    for (; p < end; ++p) {
        if (*p == '\r')
            return p;
        sawLess = sawLess || *p == '<';
    }
    return end;
}

// One line of a record being read: its raw bytes, still escaped, and whether it may hold an
// escape token (every token starts with "<").
struct Line
{
    qsizetype start = 0;
    qsizetype end = 0;
    bool escaped = false;
};

// The line that starts at `start`: where its bytes end and where the next line starts. A CR
// takes the byte after it along: only CR LF ends a line, and a CR followed by anything else (even
// another CR) is part of the line, scanning on after both bytes. False when the data end before
// the line does and more may come; with atEnd such a line ends at the end of the data.
bool FindLine(QByteArrayView data, qsizetype start, bool atEnd, Line& line, qsizetype& next)
{
    const char* const bytes = data.data();
    const char* const end = bytes + data.size();
    const char* scan = bytes + start;
    bool sawLess = false;
    while (scan < end) {
        const char* const cr = FindCR(scan, end, sawLess);
        if (cr + 1 >= end)
            break; // no CR, or the byte after this CR decides and it is not there
        if (cr[1] == '\n') {
            line = Line { start, cr - bytes, sawLess };
            next = cr + 2 - bytes;
            return true;
        }
        sawLess = sawLess || cr[1] == '<';
        scan = cr + 2;
    }
    if (!atEnd)
        return false;
    // The line runs to the end of the data; whatever the scan left unseen is looked at here.
    const QByteArrayView rest = data.sliced(start);
    line = Line { start, data.size(),
        std::memchr(rest.data(), '<', static_cast<size_t>(rest.size())) != nullptr };
    next = data.size();
    return true;
}

bool NextLine(QByteArrayView data, qsizetype& position, bool atEnd, Line& line)
{
    if (position >= data.size()) {
        if (!atEnd)
            return false;
        line = Line { data.size(), data.size(), false };
        return true;
    }
    qsizetype next = 0;
    if (!FindLine(data, position, atEnd, line, next))
        return false;
    position = next;
    return true;
}

// The value of a line: the buffer's own bytes where nothing is escaped, else the unescaped copy.
// A line at or past the end of the data is the empty (null) value, as a copy would be.
QByteArray Value(QByteArrayView data, const Line& line, Values values)
{
    const QByteArrayView raw = data.sliced(line.start, line.end - line.start);
    if (raw.isEmpty())
        return QByteArray();
    if (values == Values::kViews && !line.escaped)
        return QByteArray::fromRawData(raw.data(), raw.size());
    return General::UnEscape(raw);
}

int32_t Number(QByteArrayView data, const Line& line)
{
    const QByteArrayView raw = data.sliced(line.start, line.end - line.start);
    if (line.escaped)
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
    const int valueCount = BSpacket::ValueLines(type);
    Line valueLines[4];
    for (int i = 0; i < valueCount; ++i) {
        if (!NextLine(data, at, atEnd, valueLines[i]))
            return false;
    }

    // Filled in place: the caller's record is reused from one read to the next.
    packet.Reset(Number(data, codeLine), type);
    switch (type) {
    case BSpacket::kBoolean: {
        const QByteArrayView raw = data.sliced(valueLines[0].start, valueLines[0].end - valueLines[0].start);
        packet.bBoolean = valueLines[0].escaped ? General::UnEscape(raw) == "1" : raw == "1";
        break;
    }
    case BSpacket::kByte:
        packet.bByte = Number(data, valueLines[0]);
        break;
    case BSpacket::kString:
        packet.bString = Value(data, valueLines[0], values);
        break;
    case BSpacket::kFourStrings:
        packet.bString = Value(data, valueLines[0], values);
        packet.bString2 = Value(data, valueLines[1], values);
        packet.bString3 = Value(data, valueLines[2], values);
        packet.bString4 = Value(data, valueLines[3], values);
        break;
    default:
        break;
    }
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
