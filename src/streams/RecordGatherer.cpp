#include "streams/RecordGatherer.h"

#include "streams/BackgroundInflater.h"
#include "streams/LineEscaping.h"
#include "util/Val.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// A line that grows beyond this is given room for the rest of its record at once: moving a value
// of tens of megabytes as it doubles would hold the thread for as long as it takes to copy it.
constexpr qsizetype kRoomAllAtOnceFrom = 1024 * 1024;

} // namespace

RecordGatherer::~RecordGatherer()
{
    LetGoOfLines();
}

void RecordGatherer::LetGoOfLines()
{
    for (QByteArray& line : myLines)
        BackgroundInflater::LetGo(std::exchange(line, QByteArray()));
}

void RecordGatherer::Begin(qint64 mostBytes)
{
    myMostBytes = mostBytes;
    myActive = true;
    myComplete = false;
    myLinesWanted = 2;
    myLine = 0;
    LetGoOfLines();
    myPending.clear();
    myCRLast = false;
}

qsizetype RecordGatherer::Take(QByteArrayView data)
{
    const char* const bytes = data.data();
    const qsizetype size = data.size();
    qsizetype at = 0;
    while (!myComplete && at < size) {
        qsizetype contentStart = at;
        qsizetype scanFrom = at;
        if (myCRLast) {
            // The CR given last ends the line only when an LF follows it; otherwise it and the
            // byte after it are both the line's.
            myCRLast = false;
            if (bytes[at] == '\n') {
                AddContent(QByteArrayView(), true);
                at += 1;
                continue;
            }
            AddContent(QByteArrayView("\r", 1), false);
            scanFrom = at + 1;
        }
        bool ended = false;
        qsizetype contentEnd = size;
        qsizetype next = size;
        while (scanFrom < size) {
            const auto* cr = static_cast<const char*>(
                std::memchr(bytes + scanFrom, '\r', static_cast<size_t>(size - scanFrom)));
            if (cr == nullptr)
                break;
            const qsizetype c = cr - bytes;
            if (c + 1 == size) {
                // Whether this CR ends the line is told by the next byte, still to come.
                contentEnd = c;
                myCRLast = true;
                break;
            }
            if (bytes[c + 1] == '\n') {
                contentEnd = c;
                next = c + 2;
                ended = true;
                break;
            }
            scanFrom = c + 2;
        }
        AddContent(data.sliced(contentStart, contentEnd - contentStart), ended);
        at = next;
    }
    myMostBytes -= at;
    return at;
}

void RecordGatherer::AddContent(QByteArrayView bytes, bool lineEnds)
{
    QByteArray& line = myLines[myLine];
    const qsizetype wanted = line.size() + myPending.size() + bytes.size();
    if (wanted > line.capacity() && wanted > kRoomAllAtOnceFrom) {
        // Room for whatever is left of the record; and should that not do, half as much again,
        // so that the line is moved a bounded number of times whatever it holds.
        line.reserve(std::max(
            { wanted, line.size() + myPending.size() + myMostBytes, line.capacity() + line.capacity() / 2 }));
    }
    QByteArrayView rest = bytes;
    if (!myPending.isEmpty()) {
        // The bytes kept back with as many new ones as a token can need: with those, whatever
        // starts among the kept bytes can be told.
        const qsizetype joined = std::min<qsizetype>(rest.size(), 16);
        QByteArray joint = myPending + rest.first(joined).toByteArray();
        const bool whole = lineEnds && joined == rest.size();
        const qsizetype used = General::UnEscapeAppend(joint, whole, line);
        if (used < myPending.size()) {
            // Still not enough to tell: everything waits for more.
            myPending = joint.sliced(used);
            rest = QByteArrayView();
        } else {
            rest = rest.sliced(used - myPending.size());
            myPending.clear();
        }
    }
    if (!rest.isEmpty()) {
        const qsizetype used = General::UnEscapeAppend(rest, lineEnds, line);
        if (used < rest.size())
            myPending = rest.sliced(used).toByteArray();
    }
    if (lineEnds) {
        if (!myPending.isEmpty()) {
            General::UnEscapeAppend(std::exchange(myPending, QByteArray()), true, line);
        }
        EndLine();
    }
}

void RecordGatherer::EndLine()
{
    // A value grown piece by piece gives back its spare room now, while it has no other holder:
    // it may be kept for long (a picture). A little room is kept rather than the value moved: a
    // line given room for the rest of its block at once holds little more than its own bytes
    // (the escape tokens' and the last records' room), and that room was never touched.
    QByteArray& line = myLines[myLine];
    if (line.capacity() - line.size() > line.size() / 8)
        line.squeeze();
    ++myLine;
    if (myLine == 2)
        myLinesWanted = 2 + BSpacket::ValueLines(ValInt32(myLines[1]));
    if (myLine >= myLinesWanted)
        myComplete = true;
}

void RecordGatherer::EndOfData()
{
    if (myComplete)
        return;
    if (std::exchange(myCRLast, false))
        AddContent(QByteArrayView("\r", 1), false);
    // The unfinished line ends here; the lines still missing are read past the end: empty.
    while (!myComplete)
        AddContent(QByteArrayView(), true);
}

void RecordGatherer::TakePacket(BSpacket& packet)
{
    const int32_t type = ValInt32(myLines[1]);
    packet.Reset(ValInt32(myLines[0]), type);
    // An empty line is the empty (null) value, as ReadPacket gives it.
    auto value
        = [this](int line) { return myLines[line].isEmpty() ? QByteArray() : std::move(myLines[line]); };
    switch (type) {
    case BSpacket::kBoolean:
        packet.bBoolean = myLines[2] == "1";
        break;
    case BSpacket::kByte:
        packet.bByte = ValInt32(myLines[2]);
        break;
    case BSpacket::kString:
        packet.bString = value(2);
        break;
    case BSpacket::kFourStrings:
        packet.bString = value(2);
        packet.bString2 = value(3);
        packet.bString3 = value(4);
        packet.bString4 = value(5);
        break;
    default:
        break;
    }
    myActive = false;
    myComplete = false;
    LetGoOfLines();
}
