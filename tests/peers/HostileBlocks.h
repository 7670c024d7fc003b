#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <memory>

class Quiz;
struct resource;

// Quiz blocks a broken or hostile teacher's server may send, for the session tests, the road test
// and the benchmarks: made without ever holding what they inflate to.
namespace TestPeers {

// A zlib stream (level 1) of `count` copies of `byte`, deflated piece by piece: a bomb of 300 MB
// of zeros takes about 300 KB and never 300 MB of memory.
QByteArray DeflateRepeated(char byte, qint64 count);
// The same between two pieces of bytes: `before`, the copies, then `after`.
QByteArray DeflateAround(const QByteArray& before, char byte, qint64 count, const QByteArray& after);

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

// The records of a quiz with one fill-in-the-blank question ("Fruit?", answered "apple") and a
// word bank of `count` further words: the numbers below `count` in base 36, in a shuffled order.
// Made directly, not through the quiz writer: a million words in a fraction of a second.
QByteArray QuizWithWordBankRecords(int count);

// A movie of `frames` frames of width x height (even numbers) at 25 a second, uncompressed, as a
// YUV4MPEG2 file, which FFmpeg reads: each frame a shade lighter.
QByteArray MovieBytes(int width, int height, int frames);
// The movie attachment "Clip" ("clip.y4m") of MovieBytes(width, height, frames).
std::shared_ptr<resource> MovieClip(int width, int height, int frames);
// Fills an empty quiz as a quiz "Moving Pictures" whose one question, a fill-in-the-blank one ("What
// moves?"), shows MovieClip(32, 24, 25).
void MakeMovieQuiz(Quiz& quiz);
// A WAV file's header for `dataBytes` bytes of sound: 8 kHz, 8 bits, mono (a second is 8000
// bytes, 0x80 is silence).
QByteArray WaveHeader(qint64 dataBytes);
// The "QSTR" line and compressed block of a quiz with one fill-in-the-blank question and a sound
// of `soundBytes` bytes of silence ("silence.wav"), the quiz's own attachment or the question's:
// made without holding the sound or its records, a sound of 200 MB in a block of 200 KB.
QByteArray QuizWithSilenceAnnouncement(qint64 soundBytes, bool ofTheQuiz);

// Watches the event loop of the thread it lives on, for the benchmarks: a timer that should fire
// every few milliseconds, and the longest stretch between two of its turns on the wall clock, in
// which a window could not have answered the student. On a quiet machine that is how long the
// program held the loop; beside other work it is longer, which is why the tests check the shape
// of the work instead (tests/support/SteppedWorkWatch.h).
class LoopWatch : public QObject
{
public:
    LoopWatch();
    // The longest stretch since the watch started, in milliseconds.
    qint64 LongestMs() const { return myLongestNs / 1000000; }
    // How many times the loop came round.
    int Turns() const { return myTurns; }
    // Ends the watch: the figures stay as they are.
    void Stop() { myTimer.stop(); }

private:
    void Tick();

    QTimer myTimer;
    QElapsedTimer mySince;
    qint64 myLongestNs = 0;
    int myTurns = 0;
};

} // namespace TestPeers
