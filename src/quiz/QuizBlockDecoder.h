#pragma once

#include "quiz/Quiz.h"
#include "streams/BSpacket.h"
#include "streams/RecordGatherer.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <memory>

class BackgroundInflater;
class ProgressSink;

// Decodes a downloaded quiz block into a new quiz while the block still arrives, so that little
// is left to do once its last byte is in: the pieces are inflated (zlib's streaming inflate) on a
// thread of their own (BackgroundInflater), and the records the inflated bytes complete are
// decoded on the caller's thread as they come, through a small window that never holds the whole
// inflated block; only bytes pass between the two threads. A block that is there whole from the
// start is inflated in one go (libdeflate) and read from that buffer. Either way the quiz is the
// one Quiz::ReadFromBuffer reads from the whole inflated block, record for record, and the block
// is held to its announced sizes exactly as GZip::Uncompress holds it.
//
// Every byte is looked at a bounded number of times, however the block is cut: a record longer
// than the window's spare room (a picture, or a hostile line without end) is gathered line by line
// as its bytes come (RecordGatherer) instead of being read again from its start.
//
// The caller's thread can decode in steps that each end by a deadline (Give, GiveLast, Work), so
// that the windows it also serves are never held for long, whatever the block holds; or in one go
// (Receive, Complete, Decode).
//
// Time the caller's thread would spend waiting for the inflating, and part of the time it is left
// idle between arrivals, goes to reading the styled texts of the questions already finished
// (FormattedText::ReadAhead), which the test window would otherwise read as it builds its page;
// reading a text earlier gives the runs it would have given later, and the texts wait until then
// in a packed form smaller than their XML.
class QuizBlockDecoder
{
public:
    // A block of the announced size; a compressed one inflates to `uncompressedSize` bytes.
    // Raises GZipException, before anything is allocated, for sizes GZip::Uncompress refuses.
    QuizBlockDecoder(qint64 blockSize, qint64 uncompressedSize, bool compressed);
    // A compressed block there whole at the end is inflated in one go up to this size (a few
    // milliseconds); a larger one in pieces, so that a thread with other work is not held by it.
    static constexpr qint64 kMostInOneGo = 16 * 1024 * 1024;
    ~QuizBlockDecoder();
    QuizBlockDecoder(const QuizBlockDecoder&) = delete;
    QuizBlockDecoder& operator=(const QuizBlockDecoder&) = delete;

    // ---- In steps ----
    // The next bytes of the block, as they arrive; they are taken over at once and decoded by
    // Work.
    void Give(QByteArrayView bytes);
    // The block's last bytes: nothing more comes.
    void GiveLast(const QByteArray& rest);
    enum class Step
    {
        // Everything the bytes given allow is done: more bytes are needed.
        kNeedsBytes,
        // More can be done now: call again once the thread's other work has had its turn.
        kMore,
        // Over: see Accepted.
        kFinished,
    };
    // Decodes until `until` at the latest (a step of the work may end a little after it) and
    // tells what comes next. The decoding ends as soon as the block can no longer be a quiz
    // (damaged, more or less than announced, a record that cannot be applied, memory running
    // out), not only once its last byte is in. `progress` follows the records read once every
    // byte is in.
    Step Work(QDeadlineTimer until, ProgressSink* progress);
    // Once Work has finished: whether the whole block was read into the quiz, and why not
    // otherwise (the block's or the records' reason).
    bool Accepted() const { return myAccepted; }
    QString FailureReason() const;

    // ---- In one go ----
    // The next bytes of the block, as they arrive. Damaged data or a record that cannot be
    // applied ends the decoding; Complete and Decode report it.
    void Receive(QByteArrayView bytes);
    // The block is complete with `rest`, the bytes not given to Receive. Raises GZipException
    // for a block that is not what was announced, or the failure met while it arrived; this
    // check comes before any word about the records, as on reading the whole block.
    void Complete(QByteArrayView rest);
    // Decodes the records that remain; false at a record that cannot be applied, with the reason
    // in the quiz's ReadErrorMessage() (the quiz keeps what was read before it). Progress goes to
    // `progress` as the remaining records are read.
    bool Decode(ProgressSink* progress);

    // The quiz the records go into.
    const std::shared_ptr<Quiz>& TheQuiz() const { return myQuiz; }
    // Whether the records read so far include the quiz's name and author, with which every quiz
    // writer begins a quiz: a block without them holds no quiz, whatever else it decoded to.
    bool CarriesQuizHeader() const { return myHeaderRecords == kWholeHeader; }

private:
    // How far the decoding has come.
    enum class Phase
    {
        // Bytes may still come.
        kArriving,
        // Every byte is given; the inflating is finishing.
        kEnding,
        // The block is whole and as announced: the records that remain are read.
        kReading,
        kDone,
    };
    // Works until `until` or until `stopAt` is reached; with stopAtFailure (decoding in steps),
    // ends as soon as a failure is known, and waits for the pieces on their way.
    Step Run(QDeadlineTimer until, ProgressSink* progress, Phase stopAt, bool stopAtFailure);
    bool FailureKnown() const;
    // Reads the inflated pieces as they come; false when the deadline came first. True once
    // every byte given so far is inflated and read, or the inflating failed; in steps, also as
    // soon as a failure is known.
    bool ReadInflated(QDeadlineTimer until, bool inSteps);
    // Takes the inflating's verdict on the whole block once it is over.
    void EndInflating();
    // A compressed block whose bytes all came at the end: inflated in one go, or (a large one,
    // while other work waits) in pieces on the inflating thread.
    void InflateWhole(bool inPieces);
    // Reads the last records; false when the deadline came first.
    bool ReadTheRest(QDeadlineTimer until, ProgressSink* progress);
    // Reads ahead in part of the time this thread was left idle before the last bytes came.
    void ReadAheadWhileIdle(QDeadlineTimer until);
    // Reads the styled texts of the next finished question ahead, as the test window reads them
    // all when it builds its page; false when the finished questions' texts are all read (or the
    // records were refused).
    bool ReadStyledTextsAhead();
    // Reads the records an inflated piece completes (a piece after a failure or a refused
    // record is only handed back).
    void ReadPiece(QByteArray piece);
    // Makes the piece the window from `from` on, with the unread bytes carried into its
    // headroom, or appends its data to the window when they do not fit there.
    void AdoptPiece(QByteArray piece, qsizetype from);
    void NoteFailure(const std::exception& e);
    // Bytes of an uncompressed block: to the record being gathered first, the rest to the window.
    void TakeUncompressed(QByteArrayView bytes);
    void Append(QByteArrayView bytes);
    // Makes room for at least `room` more bytes behind the unread ones.
    void MakeRoom(qsizetype room);
    // Reads the complete records in the window (and the record gathered); false when the deadline
    // came first. A record longer than the window's spare room that is not complete yet is
    // gathered from then on.
    bool DecodeAvailable(bool atEnd, QDeadlineTimer until, ProgressSink* progress);
    bool ApplyRecord(const BSpacket& packet);
    // The steps of the reading, for the tests (platform/SteppedWork.h): the bytes dealt with so
    // far, and the step that ends now with those since the last one and `alsoBytes` more.
    qint64 BytesDealtWith() const;
    void CountStep(qint64 alsoBytes);
    // A look at the turn's deadline, which ends a step: whether it has passed.
    bool TurnOver(const QDeadlineTimer& until);

    static constexpr int kWholeHeader = 3;

    qint64 myBlockSize;
    qint64 myUncompressedSize;
    bool myCompressed;
    Phase myPhase = Phase::kArriving;
    // Whether bytes came before the last ones; a compressed block then inflates in the background.
    bool myInPieces = false;
    std::unique_ptr<BackgroundInflater> myInflater;
    // A compressed block whose bytes all came at the end, until it is inflated.
    QByteArray myWhole;
    std::shared_ptr<Quiz> myQuiz;
    Quiz::ReadPositions myPositions;
    // The window: bytes [myRead, myFilled) are inflated and not yet read as records.
    QByteArray myData;
    qsizetype myFilled = 0;
    qsizetype myRead = 0;
    // Where the window ended when the next record was last found incomplete; -1 when it was not.
    qsizetype myWaitingFrom = -1;
    // Where the window starts in the inflated block: the bytes before it were read and let go
    // (negative while the window starts with a piece's headroom).
    qint64 myDropped = 0;
    // Inflated bytes taken in so far (the window's and the gathered record's).
    qint64 myTakenIn = 0;
    // Bytes read from the window as records, or gathered from it.
    qint64 myReadInWindow = 0;
    // BytesDealtWith() as the last step ended.
    qint64 myCountedUpTo = 0;
    // The record longer than the window's spare room, gathered as its bytes come.
    RecordGatherer myGatherer;
    BSpacket myGathered;
    bool myRefused = false;
    bool myAccepted = false;
    // The quiz's name and author records among those read (one bit each).
    int myHeaderRecords = 0;
    // Questions below this have had their styled texts read ahead.
    int32_t myStyledReadBefore = 1;
    // Started when the bytes given last were dealt with, and how long the thread was idle before
    // the bytes given last.
    QElapsedTimer myIdle;
    qint64 myIdleNs = 0;
    // What ended the reading before the block was whole: its message, and whether the block
    // itself was damaged (rather than memory running out).
    QString myFailure;
    bool myFailureIsBlock = false;
};
