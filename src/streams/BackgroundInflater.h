#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDeadlineTimer>
#include <QString>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

// Inflates a zlib stream on a thread of its own while its bytes arrive, so that the thread that
// receives them can read the inflated bytes meanwhile: inflating and reading a block then take
// about as long as the slower of the two instead of both together. Only bytes cross between the
// threads: compressed pieces in, inflated pieces out, each owned by one side at a time. The
// stream is held to its announced size exactly as GZip::Inflater holds it. The threads are kept
// for the next block rather than started for each.
//
// Inflated pieces carry kHeadroom spare bytes in front of their data, where a reader may put
// what it had left of the piece before (a record cut in two) to read on without copying the piece.
class BackgroundInflater
{
public:
    // Inflated bytes per piece at most (a small block has smaller pieces, so that the pieces on
    // their way stay small beside it), and the spare room in front of them.
    static constexpr qsizetype kPieceBytes = 128 * 1024;
    static constexpr qsizetype kHeadroom = 8 * 1024;

    // Lets go of a buffer on the inflating threads: giving hundreds of megabytes back to the
    // system takes tens of milliseconds, which a thread that also serves the windows should not
    // spend. A small buffer, or one that is shared, is let go at once.
    static void LetGo(QByteArray buffer);

    // Raises GZipException, on the calling thread, for announced sizes GZip::CheckAnnouncedSizes
    // refuses; the thread starts otherwise.
    BackgroundInflater(qint64 sourceSize, qint64 uncompressedSize);
    // Stops the thread (after the step it is in) and lets go of whatever was not taken.
    ~BackgroundInflater();
    BackgroundInflater(const BackgroundInflater&) = delete;
    BackgroundInflater& operator=(const BackgroundInflater&) = delete;

    // The next compressed bytes (copied). Ignored after End.
    void Give(QByteArrayView bytes);
    // Every byte has been given; the stream is checked to have ended at its announced size.
    void End();
    // Compressed bytes given and not inflated yet.
    qint64 Waiting() const;

    // The next inflated piece: its data are bytes [kHeadroom, size()) of `piece`. Waits for one
    // until `until` (an expired deadline: only a piece that is ready), unless the stream has
    // ended (or failed) and every piece was taken, or every byte given so far is inflated and
    // handed over. False when there is none.
    bool Take(QByteArray& piece, QDeadlineTimer until);
    // Whether the thread is inflating, or has bytes given to inflate: more pieces are on their way.
    bool Inflating() const;
    // A piece's storage back for the pieces to come (a buffer of another size is let go).
    void Recycle(QByteArray buffer);
    // Whether inflating failed, with its message, and whether that was the block itself (a
    // GZipException: damaged, or more or less than its announced size) rather than memory running
    // out. Known as soon as the thread meets it, while pieces inflated before may still wait to be
    // taken; final after End, once Take has answered false without a deadline.
    bool Failed() const;
    QString FailureMessage() const;
    bool FailureIsBlock() const;

private:
    void Run(qint64 sourceSize, qint64 uncompressedSize);
    QByteArray NewPiece();
    // Hands a piece to the reader, waiting while too many wait for it; false when stopped.
    bool Publish(QByteArray& piece, qsizetype filled);

    // The size of a piece's buffer, headroom included.
    const qsizetype myPieceSize;
    mutable std::mutex myMutex;
    std::condition_variable myInputChanged;
    std::condition_variable myOutputChanged;
    std::deque<QByteArray> myInput;
    qint64 myWaiting = 0;
    std::deque<QByteArray> myReady;
    std::vector<QByteArray> mySpare;
    bool myEnded = false;
    // The thread waits for bytes, having inflated and handed over all it was given.
    bool myIdle = false;
    bool myDone = false;
    bool myStopped = false;
    // The thread has left Run: nothing of this object is used by it any more.
    bool myFinished = false;
    std::condition_variable myFinishedChanged;
    bool myFailed = false;
    bool myFailureIsBlock = false;
    QString myFailure;
};
