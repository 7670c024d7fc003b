#include "quiz/QuizBlockDecoder.h"

#include "platform/RuntimeException.h"
#include "platform/SteppedWork.h"
#include "questions/questionRecord.h"
#include "streams/BackgroundInflater.h"
#include "streams/GZip.h"
#include "streams/RecordCodes.h"
#include "streams/RecordLines.h"
#include "streams/SmartReadBuffer.h"
#include "styledtext/FormattedText.h"
#include "util/ProgressSink.h"
#include "util/Val.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace {

// The window grows in steps of this at least, and by half of what it holds when that is more.
constexpr qsizetype kWindowStep = 64 * 1024;
// A record that is not complete and holds more than this is gathered as its bytes come, rather
// than kept in the window and read again from its start as they do.
constexpr qsizetype kGatherFrom = BackgroundInflater::kHeadroom;
// Records read between two looks at the clock.
constexpr int kRecordsPerLook = 32;
// Compressed bytes that may wait for the inflating thread before the receiving thread waits
// for it in turn.
constexpr qint64 kMostWaiting = 256 * 1024;

bool expired(const QDeadlineTimer& until)
{
    return !until.isForever() && until.hasExpired();
}

} // namespace

QuizBlockDecoder::QuizBlockDecoder(qint64 blockSize, qint64 uncompressedSize, bool compressed)
    : myBlockSize(blockSize)
    , myUncompressedSize(compressed ? uncompressedSize : blockSize)
    , myCompressed(compressed)
    , myQuiz(std::make_shared<Quiz>())
{
    if (compressed)
        GZip::CheckAnnouncedSizes(blockSize, uncompressedSize);
    myPositions = myQuiz->StartRead(1, 1);
}

QuizBlockDecoder::~QuizBlockDecoder() = default;

// ---- Taking the bytes ------------------------------------------------------------------------

void QuizBlockDecoder::Give(QByteArrayView bytes)
{
    if (bytes.isEmpty() || myPhase != Phase::kArriving)
        return;
    // Taking the bytes is a step of its own.
    CountStep(0);
    if (!myCompressed) {
        // A failure waits for the end of the block, where reading the whole block would have met
        // it.
        if (!myFailure.isEmpty() || myRefused)
            return;
        try {
            TakeUncompressed(bytes);
        } catch (const std::exception& e) {
            NoteFailure(e);
        }
        CountStep(0);
        return;
    }
    // How long this thread had nothing to do since the previous bytes were dealt with.
    myIdleNs = myIdle.isValid() ? myIdle.nsecsElapsed() : 0;
    if (!myInPieces) {
        myInPieces = true;
        try {
            myInflater = std::make_unique<BackgroundInflater>(myBlockSize, myUncompressedSize);
        } catch (const std::exception& e) {
            NoteFailure(e);
        }
    }
    // Even after a failure or a refused record every byte is inflated: whether the block itself
    // is whole still has to be told.
    if (myInflater)
        myInflater->Give(bytes);
    CountStep(bytes.size());
}

void QuizBlockDecoder::GiveLast(const QByteArray& rest)
{
    if (myPhase != Phase::kArriving)
        return;
    myPhase = Phase::kEnding;
    CountStep(0);
    if (myCompressed) {
        if (myInflater) {
            myInflater->Give(rest);
            myInflater->End();
            CountStep(rest.size());
        } else if (!myInPieces) {
            myWhole = rest;
        }
        return;
    }
    if (!myFailure.isEmpty() || myRefused)
        return;
    try {
        if (myFilled == 0 && myTakenIn == 0) {
            // The whole block at once: read where it lies.
            myData = rest;
            myFilled = myData.size();
            myTakenIn = myFilled;
            // Nothing was copied: only reading it is work.
            myCountedUpTo += myFilled;
        } else {
            TakeUncompressed(rest);
            CountStep(0);
        }
    } catch (const std::exception& e) {
        NoteFailure(e);
    }
}

void QuizBlockDecoder::TakeUncompressed(QByteArrayView bytes)
{
    if (myGatherer.Active() && !myGatherer.Complete()) {
        const qsizetype taken = myGatherer.Take(bytes);
        myTakenIn += taken;
        bytes = bytes.sliced(taken);
    }
    if (!bytes.isEmpty())
        Append(bytes);
}

void QuizBlockDecoder::NoteFailure(const std::exception& e)
{
    if (!myFailure.isEmpty())
        return;
    if (const auto* runtime = dynamic_cast<const RuntimeException*>(&e)) {
        myFailure = runtime->Message();
        myFailureIsBlock = dynamic_cast<const GZipException*>(&e) != nullptr;
    } else {
        myFailure = QString::fromLocal8Bit(e.what());
    }
}

// ---- The work --------------------------------------------------------------------------------

QuizBlockDecoder::Step QuizBlockDecoder::Work(QDeadlineTimer until, ProgressSink* progress)
{
    const Step step = Run(until, progress, Phase::kDone, true);
    CountStep(0);
    return step;
}

qint64 QuizBlockDecoder::BytesDealtWith() const
{
    // Taken in (copied into the window or the record gathered, or adopted with a piece), and read
    // from the window as records.
    return myTakenIn + myReadInWindow;
}

void QuizBlockDecoder::CountStep(qint64 alsoBytes)
{
    const qint64 dealtWith = BytesDealtWith();
    const qint64 size = dealtWith - myCountedUpTo + alsoBytes;
    myCountedUpTo = dealtWith;
    if (size > 0)
        SteppedWork::Count(SteppedWork::Kind::kBlockReading, size);
}

bool QuizBlockDecoder::TurnOver(const QDeadlineTimer& until)
{
    // Without a deadline (a piece's few records, or decoding in one go) the work goes on as one
    // step.
    if (until.isForever())
        return false;
    CountStep(0);
    return until.hasExpired() || SteppedWork::OneStepATurn();
}

bool QuizBlockDecoder::FailureKnown() const
{
    return myRefused || !myFailure.isEmpty() || (myInflater && myInflater->Failed());
}

QString QuizBlockDecoder::FailureReason() const
{
    // What is wrong with the block itself is told before anything about its records.
    if (myInflater && myInflater->Failed() && (myInflater->FailureIsBlock() || myFailure.isEmpty()))
        return myInflater->FailureMessage();
    if (!myFailure.isEmpty())
        return myFailure;
    return myQuiz->ReadErrorMessage();
}

QuizBlockDecoder::Step QuizBlockDecoder::Run(
    QDeadlineTimer until, ProgressSink* progress, Phase stopAt, bool stopAtFailure)
{
    for (;;) {
        if (myPhase >= stopAt)
            return Step::kFinished;
        if (stopAtFailure && myPhase != Phase::kDone && FailureKnown()) {
            // Nothing that comes after can make it a quiz.
            myPhase = Phase::kDone;
            return Step::kFinished;
        }
        switch (myPhase) {
        case Phase::kArriving:
        case Phase::kEnding:
            if (myInflater) {
                if (!ReadInflated(until, stopAtFailure))
                    return Step::kMore;
                if (stopAtFailure && FailureKnown())
                    break;
                if (myPhase == Phase::kArriving) {
                    ReadAheadWhileIdle(until);
                    return Step::kNeedsBytes;
                }
                EndInflating();
            } else if (myCompressed) {
                if (myPhase == Phase::kArriving)
                    return Step::kNeedsBytes;
                if (myInPieces) {
                    // The inflating thread could not be had: the failure is told at the end.
                    myPhase = Phase::kReading;
                } else {
                    InflateWhole(myUncompressedSize > kMostInOneGo);
                }
            } else {
                // Once every byte is in, the bar follows the records read.
                if (!DecodeAvailable(false, until, myPhase == Phase::kEnding ? progress : nullptr))
                    return Step::kMore;
                if (myPhase == Phase::kArriving)
                    return Step::kNeedsBytes;
                myPhase = Phase::kReading;
            }
            break;
        case Phase::kReading:
            if (!ReadTheRest(until, progress))
                return Step::kMore;
            myPhase = Phase::kDone;
            break;
        case Phase::kDone:
            return Step::kFinished;
        }
    }
}

bool QuizBlockDecoder::ReadInflated(QDeadlineTimer until, bool inSteps)
{
    QByteArray piece;
    for (;;) {
        if (myInflater->Failed() || (inSteps && FailureKnown()))
            return true;
        if (myInflater->Take(piece, QDeadlineTimer(0))) {
            ReadPiece(std::exchange(piece, QByteArray()));
        } else if (!myInflater->Inflating()) {
            // Every byte given so far is inflated; a piece published meanwhile is read first.
            if (!myInflater->Take(piece, QDeadlineTimer(0)))
                return true;
            ReadPiece(std::exchange(piece, QByteArray()));
        } else if (!ReadStyledTextsAhead()) {
            // While the next piece inflates, the finished questions' styled texts are read ahead.
            // With none left, the piece is waited for, except by a caller that decodes in one go
            // while the bytes arrive: it goes back to them (the pieces are read with the next
            // ones), unless compressed bytes pile up behind the inflating.
            if (!inSteps && myPhase == Phase::kArriving && myInflater->Waiting() <= kMostWaiting)
                return true;
            if (TurnOver(until))
                return false;
            if (myInflater->Take(piece, until))
                ReadPiece(std::exchange(piece, QByteArray()));
        }
        if (TurnOver(until))
            return false;
    }
}

void QuizBlockDecoder::ReadAheadWhileIdle(QDeadlineTimer until)
{
    // A download that the link paces leaves this thread idle between arrivals: in up to half the
    // time it was left idle before these bytes came, it reads ahead the texts the inflating gave
    // no time for, so that few are still waiting in their larger XML form when the block ends. A
    // download that arrives as fast as it is decoded leaves no such time and reads no more.
    if (myIdleNs > 0) {
        QElapsedTimer reading;
        reading.start();
        while (reading.nsecsElapsed() < myIdleNs / 2 && !expired(until) && ReadStyledTextsAhead()) { }
        myIdleNs = 0;
    }
    myIdle.start();
}

void QuizBlockDecoder::EndInflating()
{
    // Whether the block is whole comes before any word about the records, as on reading the
    // whole block.
    const std::unique_ptr<BackgroundInflater> inflater = std::move(myInflater);
    if (inflater->Failed()) {
        if (inflater->FailureIsBlock()) {
            myFailure = inflater->FailureMessage();
            myFailureIsBlock = true;
        } else if (myFailure.isEmpty()) {
            myFailure = inflater->FailureMessage();
        }
    }
    myPhase = Phase::kReading;
}

void QuizBlockDecoder::InflateWhole(bool inPieces)
{
    const QByteArray whole = std::exchange(myWhole, QByteArray());
    if (inPieces) {
        myInPieces = true;
        try {
            myInflater = std::make_unique<BackgroundInflater>(myBlockSize, myUncompressedSize);
            myInflater->Give(whole);
            myInflater->End();
            return;
        } catch (const std::exception& e) {
            NoteFailure(e);
        }
        myPhase = Phase::kReading;
        return;
    }
    try {
        myData = GZip::Uncompress(whole, myUncompressedSize);
        myFilled = myData.size();
        myTakenIn = myFilled;
    } catch (const std::exception& e) {
        NoteFailure(e);
    }
    myPhase = Phase::kReading;
}

bool QuizBlockDecoder::ReadTheRest(QDeadlineTimer until, ProgressSink* progress)
{
    if (!myFailure.isEmpty() || myRefused)
        return true;
    if (myTakenIn == 0) {
        // Nothing at all: the reader of a whole block says why that is no quiz.
        SmartReadBuffer empty;
        empty.SetBinaryData(QByteArray());
        myRefused = !myQuiz->ReadFromBuffer(empty, 1, 1, progress);
        return true;
    }
    if (!DecodeAvailable(true, until, progress))
        return false;
    myData = QByteArray();
    myFilled = 0;
    myRead = 0;
    if (!myRefused) {
        myQuiz->EndRead(myPositions);
        myAccepted = true;
    }
    return true;
}

// ---- One go ----------------------------------------------------------------------------------

void QuizBlockDecoder::Receive(QByteArrayView bytes)
{
    Give(bytes);
    Run(QDeadlineTimer::Forever, nullptr, Phase::kDone, false);
}

void QuizBlockDecoder::Complete(QByteArrayView rest)
{
    if (myCompressed && !myInPieces && myPhase == Phase::kArriving) {
        // The whole block at once: inflated in one go and read from that buffer.
        myData = GZip::Uncompress(rest, myUncompressedSize);
        myFilled = myData.size();
        myTakenIn = myFilled;
        myPhase = Phase::kReading;
    } else {
        GiveLast(rest.toByteArray());
        Run(QDeadlineTimer::Forever, nullptr, Phase::kReading, false);
    }
    if (!myFailure.isEmpty()) {
        if (myFailureIsBlock)
            throw GZipException(myFailure);
        throw RuntimeException(myFailure);
    }
}

bool QuizBlockDecoder::Decode(ProgressSink* progress)
{
    Run(QDeadlineTimer::Forever, progress, Phase::kDone, false);
    return myAccepted;
}

// ---- Reading ahead ---------------------------------------------------------------------------

bool QuizBlockDecoder::ReadStyledTextsAhead()
{
    // The question the records are at may still get more of them; the ones before it are done.
    if (myRefused || !myFailure.isEmpty() || myStyledReadBefore >= myPositions.question
        || myStyledReadBefore > myQuiz->QuestionCount())
        return false;
    const questionRecord* question = myQuiz->Questions.at(myStyledReadBefore++).get();
    if (question == nullptr)
        return true;
    try {
        // A styled text and the plain text beside it nearly always spell the same: the packed
        // form then shares the plain text's characters instead of holding a copy.
        if (question->StyledQuestion)
            question->StyledQuestion->ReadAhead(question->question);
        for (qsizetype n = 1; n < question->StyledMCChoices.size(); ++n) {
            if (const std::shared_ptr<FormattedText>& choice = question->StyledMCChoices.at(n))
                choice->ReadAhead(n < question->MCChoices.size() ? question->MCChoices.at(n) : QString());
        }
    } catch (const std::exception&) {
        // Memory running out: nothing more is read ahead, and the decoding goes on.
        myStyledReadBefore = std::numeric_limits<int32_t>::max();
        return false;
    }
    return true;
}

// ---- The window ------------------------------------------------------------------------------

void QuizBlockDecoder::ReadPiece(QByteArray piece)
{
    if (!myFailure.isEmpty() || myRefused) {
        myInflater->Recycle(std::move(piece));
        return;
    }
    try {
        qsizetype from = BackgroundInflater::kHeadroom;
        if (myGatherer.Active() && !myGatherer.Complete()) {
            const qsizetype taken = myGatherer.Take(QByteArrayView(piece).sliced(from));
            myTakenIn += taken;
            from += taken;
            if (from == piece.size()) {
                myInflater->Recycle(std::move(piece));
                return;
            }
        }
        AdoptPiece(std::move(piece), from);
        // A piece holds few records: it is read whole, whatever the deadline.
        DecodeAvailable(false, QDeadlineTimer::Forever, nullptr);
    } catch (const std::exception& e) {
        NoteFailure(e);
    }
}

void QuizBlockDecoder::AdoptPiece(QByteArray piece, qsizetype from)
{
    const qsizetype unread = myFilled - myRead;
    if (unread > BackgroundInflater::kHeadroom) {
        // Unread bytes that the headroom cannot hold (records the window had no time for): the
        // piece's data go behind them.
        Append(QByteArrayView(piece).sliced(from));
        myInflater->Recycle(std::move(piece));
        return;
    }
    // The unread bytes (a record cut in two) go in front of the piece's data, and the piece
    // becomes the window: the inflated bytes are not copied again.
    const qsizetype start = from - unread;
    if (unread > 0)
        std::memcpy(piece.data() + start, myData.constData() + myRead, static_cast<size_t>(unread));
    myDropped = myTakenIn - unread - start;
    myTakenIn += piece.size() - from;
    if (myWaitingFrom >= 0)
        myWaitingFrom += start - myRead;
    QByteArray old = std::exchange(myData, std::move(piece));
    myRead = start;
    myFilled = myData.size();
    if (myInflater)
        myInflater->Recycle(std::move(old));
}

void QuizBlockDecoder::Append(QByteArrayView bytes)
{
    MakeRoom(bytes.size());
    std::memcpy(myData.data() + myFilled, bytes.data(), static_cast<size_t>(bytes.size()));
    myFilled += bytes.size();
    myTakenIn += bytes.size();
}

void QuizBlockDecoder::MakeRoom(qsizetype room)
{
    if (myData.size() - myFilled >= room)
        return;
    // The read bytes go first; what is left unread moves to the front.
    if (myRead > 0) {
        const qsizetype unread = myFilled - myRead;
        std::memmove(myData.data(), myData.constData() + myRead, static_cast<size_t>(unread));
        myDropped += myRead;
        if (myWaitingFrom >= 0)
            myWaitingFrom -= myRead;
        myFilled = unread;
        myRead = 0;
    }
    if (myData.size() - myFilled < room) {
        // Growing by a share of what it holds, so that however the bytes come, they are copied a
        // bounded number of times.
        const qsizetype wanted = std::max<qsizetype>(
            myFilled + room, myData.size() + std::max<qsizetype>(kWindowStep, myData.size() / 2));
        // Exactly that much: resize alone would round the storage up to the next power of two.
        myData.reserve(wanted);
        myData.resize(wanted);
    }
}

bool QuizBlockDecoder::ApplyRecord(const BSpacket& packet)
{
    if (packet.code == RecordCode::kQuizName)
        myHeaderRecords |= 1;
    else if (packet.code == RecordCode::kQuizAuthor)
        myHeaderRecords |= 2;
    if (!myQuiz->ReadRecord(packet, myPositions)) {
        myRefused = true;
        return false;
    }
    return true;
}

bool QuizBlockDecoder::DecodeAvailable(bool atEnd, QDeadlineTimer until, ProgressSink* progress)
{
    if (myRefused)
        return true;
    if (myGatherer.Active()) {
        if (atEnd)
            myGatherer.EndOfData();
        if (!myGatherer.Complete())
            return true;
        myGatherer.TakePacket(myGathered);
        const bool applied = ApplyRecord(myGathered);
        myGathered = BSpacket();
        if (!applied)
            return true;
    }
    const QByteArrayView data(myData.constData(), myFilled);
    // A record that was not complete can only be now if a line has ended since (a CR LF, or the
    // LF after a CR that came last): without one, a record that trickles in is not scanned again
    // from its start on every arrival, unless it has grown long enough to be gathered.
    if (!atEnd && myWaitingFrom >= 0 && myFilled - myRead <= kGatherFrom) {
        const qsizetype from = std::max<qsizetype>(myRead, myWaitingFrom - 1);
        if (from >= myFilled
            || std::memchr(data.data() + from, '\n', static_cast<size_t>(myFilled - from)) == nullptr)
            return true;
    }
    myWaitingFrom = -1;
    BSpacket packet;
    int sinceLook = 0;
    while (!myRefused && (atEnd ? myRead < myFilled : true)) {
        if (++sinceLook == kRecordsPerLook) {
            sinceLook = 0;
            if (TurnOver(until))
                return false;
        }
        const qsizetype readFrom = myRead;
        const bool read = RecordLines::ReadPacket(data, myRead, atEnd, RecordLines::Values::kViews, packet);
        myReadInWindow += myRead - readFrom;
        if (!read) {
            if (myFilled - myRead <= kGatherFrom) {
                myWaitingFrom = myFilled;
                break;
            }
            // A long record on its way (a picture, or a line without end): from here on its
            // bytes are gathered as they come, each looked at once.
            myGatherer.Begin(myUncompressedSize - (myDropped + myRead));
            const qsizetype gathered = myGatherer.Take(data.sliced(myRead));
            myRead += gathered;
            myReadInWindow += gathered;
            if (!myGatherer.Complete())
                break;
            myGatherer.TakePacket(myGathered);
            const bool applied = ApplyRecord(myGathered);
            myGathered = BSpacket();
            if (!applied)
                break;
            continue;
        }
        if (!ApplyRecord(packet))
            break;
        if (progress != nullptr && myUncompressedSize > 0) {
            const double fraction
                = static_cast<double>(myDropped + myRead) / static_cast<double>(myUncompressedSize);
            const int32_t percent = ToInt32(fraction * 100);
            if (static_cast<int64_t>(percent) - progress->Value() > 1)
                progress->SetValue(percent);
        }
    }
    return true;
}
