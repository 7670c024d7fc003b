#pragma once

#include "streams/BSpacket.h"

#include <QByteArray>
#include <QByteArrayView>

// One record of the line form gathered from the pieces in which its bytes arrive, each byte
// looked at once: its lines are found as the bytes come, and each line is unescaped into a value
// of its own as far as it has arrived. A record of any length (a picture of tens of megabytes, or
// a hostile line that never ends) thus costs time in proportion to its bytes however it is cut,
// and reading it once it is whole costs nothing more. The record read is the one
// RecordLines::ReadPacket reads from the same bytes held together, line ends and escape tokens
// alike (a CR belongs to the line unless an LF follows it, and takes the byte after it along).
class RecordGatherer
{
public:
    RecordGatherer() = default;
    // Long lines (a hostile line of hundreds of megabytes) are let go in the background.
    ~RecordGatherer();
    RecordGatherer(const RecordGatherer&) = delete;
    RecordGatherer& operator=(const RecordGatherer&) = delete;

    // Whether a record is being gathered: from Begin until its packet is taken.
    bool Active() const { return myActive; }
    // Starts a new record, which holds `mostBytes` bytes at most (what is left of its block): a
    // long line is given room for that many at once rather than moved as it grows.
    void Begin(qint64 mostBytes);
    // Takes the record's bytes from the front of `data`: all of them while the record goes on, up
    // to the end of its last line once it ends there. Returns how many were taken.
    qsizetype Take(QByteArrayView data);
    // Whether the record's last line has ended.
    bool Complete() const { return myComplete; }
    // No more bytes come: the unfinished line ends where the bytes did and the lines still
    // missing are empty, as ReadPacket reads a record at the end of the data.
    void EndOfData();
    // The record, once Complete or after EndOfData, with values of its own; the gatherer is then
    // free for the next record.
    void TakePacket(BSpacket& packet);

private:
    // Content of the current line: unescaped as far as can be told, the rest kept for later.
    void AddContent(QByteArrayView bytes, bool lineEnds);
    void EndLine();
    void LetGoOfLines();

    static constexpr int kMostLines = 6;
    qint64 myMostBytes = 0;
    bool myActive = false;
    bool myComplete = false;
    // The lines the record has, once its type line has told (the code and type lines until then).
    int myLinesWanted = 2;
    int myLine = 0;
    QByteArray myLines[kMostLines];
    // The current line's bytes that wait for more before they can be unescaped (a "<" near the
    // end), and whether its last byte given was a CR whose next byte decides whether it ends it.
    QByteArray myPending;
    bool myCRLast = false;
};
