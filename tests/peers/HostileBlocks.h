#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class Quiz;

// Quiz blocks a broken or hostile teacher's server may send, for the session tests, the road test
// and the benchmarks: made without ever holding what they inflate to.
namespace TestPeers {

// A zlib stream (level 1) of `count` copies of `byte`, deflated piece by piece: a bomb of 300 MB
// of zeros takes about 300 KB and never 300 MB of memory.
QByteArray DeflateRepeated(char byte, qint64 count);

// The "QSTR" line and the block: a compressed block announced with the size it inflates to
// (or claims to), an uncompressed one with the "nogzip" flag.
QByteArray CompressedAnnouncement(const QByteArray& block, qint64 inflatedSize);
QByteArray UncompressedAnnouncement(const QByteArray& records);

// Bytes that look like a compressed picture: no pattern zlib could use, every value (line ends
// and "<" among them) about as often as any other.
QByteArray PictureBytes(qint64 size);
// The records of a small quiz whose one attachment is that picture, as the teacher's writer
// writes them.
QByteArray QuizWithPictureRecords(const QByteArray& picture);

// Watches the event loop of the thread it lives on: a timer that should fire every few
// milliseconds, and the longest stretch between two of its turns, which is how long the thread
// was busy with something else (a window could not have answered the student then).
class LoopWatch : public QObject
{
public:
    LoopWatch();
    // The longest stretch since the watch started or was last reset, in milliseconds.
    qint64 LongestMs() const { return myLongestNs / 1000000; }
    // How many times the loop came round.
    int Turns() const { return myTurns; }

private:
    void Tick();

    QTimer myTimer;
    QElapsedTimer mySince;
    qint64 myLongestNs = 0;
    int myTurns = 0;
};

} // namespace TestPeers
