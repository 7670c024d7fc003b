#pragma once

#include "quiz/Quiz.h"

#include <QByteArray>
#include <QByteArrayView>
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
    ~QuizBlockDecoder();
    QuizBlockDecoder(const QuizBlockDecoder&) = delete;
    QuizBlockDecoder& operator=(const QuizBlockDecoder&) = delete;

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

    // Bytes of the block received so far.
    qint64 Received() const { return myReceived; }

private:
    void ReceiveCompressed(QByteArrayView bytes);
    // Reads the inflated pieces that are ready; with untilEnd every piece, waiting for the
    // inflating to end.
    void TakeInflated(bool untilEnd);
    // Takes the next inflated piece, waiting for it; false when no more can come for now.
    // Meanwhile the styled texts of finished questions are read.
    bool TakeNextPiece(QByteArray& piece);
    // Reads the styled texts of the next finished question ahead, as the test window reads them
    // all when it builds its page; false when the finished questions' texts are all read (or the
    // records were refused).
    bool ReadStyledTextsAhead();
    // Reads the records an inflated piece completes (a piece after a failure or a refused
    // record is only handed back).
    void ReadPiece(QByteArray piece);
    // Makes the piece the window, with the unread bytes carried into its headroom, or appends
    // its data to the window when they do not fit there.
    void AdoptPiece(QByteArray piece);
    void NoteFailure(const std::exception& e);
    void Append(QByteArrayView bytes);
    // Makes room for at least `room` more bytes behind the unread ones.
    void MakeRoom(qsizetype room);
    void DecodeAvailable(bool atEnd, ProgressSink* progress);

    qint64 myBlockSize;
    qint64 myUncompressedSize;
    bool myCompressed;
    // Whether bytes came before Complete; a compressed block then inflates in the background.
    bool myInPieces = false;
    std::unique_ptr<BackgroundInflater> myInflater;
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
    qint64 myReceived = 0;
    bool myRefused = false;
    // Questions below this have had their styled texts read ahead.
    int32_t myStyledReadBefore = 1;
    // Started when the bytes given last were dealt with.
    QElapsedTimer myIdle;
    // What ended the reading before the block was whole: its message, and whether the block
    // itself was damaged (rather than memory running out).
    QString myFailure;
    bool myFailureIsBlock = false;
};
