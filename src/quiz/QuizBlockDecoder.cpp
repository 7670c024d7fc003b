#include "quiz/QuizBlockDecoder.h"

#include "platform/RuntimeException.h"
#include "questions/questionRecord.h"
#include "streams/BSpacket.h"
#include "streams/BackgroundInflater.h"
#include "streams/GZip.h"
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

// The window grows in steps of this at least; records longer than that (a picture) make it grow
// to hold them whole.
constexpr qsizetype kWindowStep = 64 * 1024;
// Compressed bytes that may wait for the inflating thread before the receiving thread waits
// for it in turn.
constexpr qint64 kMostWaiting = 256 * 1024;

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

void QuizBlockDecoder::Receive(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return;
    myReceived += bytes.size();
    if (myCompressed) {
        ReceiveCompressed(bytes);
        return;
    }
    if (!myFailure.isEmpty())
        return;
    // A failure waits for the end of the block, where reading the whole block would have met it.
    try {
        if (!myRefused)
            Append(bytes);
        DecodeAvailable(false, nullptr);
    } catch (const std::exception& e) {
        NoteFailure(e);
    }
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

void QuizBlockDecoder::ReceiveCompressed(QByteArrayView bytes)
{
    // How long this thread had nothing to do since the previous bytes were dealt with.
    const qint64 idleNs = myIdle.isValid() ? myIdle.nsecsElapsed() : 0;
    if (!myInPieces) {
        myInPieces = true;
        try {
            myInflater = std::make_unique<BackgroundInflater>(myBlockSize, myUncompressedSize);
        } catch (const std::exception& e) {
            NoteFailure(e);
        }
    }
    if (!myInflater)
        return;
    // Even after a failure or a refused record every byte is inflated: whether the block itself
    // is whole still has to be told.
    myInflater->Give(bytes);
    TakeInflated(false);
    // Bytes that come faster than they inflate: the pieces inflated meanwhile are read while the
    // rest waits, so the compressed bytes do not pile up behind the inflating.
    QByteArray piece;
    while (myInflater->Waiting() > kMostWaiting && TakeNextPiece(piece))
        ReadPiece(std::exchange(piece, QByteArray()));
    // While the bytes just given inflate, this thread would only wait for more to arrive: it reads
    // the finished questions' styled texts ahead meanwhile, and the pieces as they come. Read
    // during the download rather than after it, the texts wait in their packed form, smaller than
    // their XML, and the window finds them read.
    while (myInflater->Inflating()) {
        if (myInflater->Take(piece, false))
            ReadPiece(std::exchange(piece, QByteArray()));
        else if (!ReadStyledTextsAhead())
            break;
    }
    TakeInflated(false);
    // A download that the link paces leaves this thread idle between arrivals: in up to half the
    // time it was left idle before these bytes came, it reads ahead the texts the inflating gave
    // no time for, so that few are still waiting in their larger XML form when the block ends. A
    // download that arrives as fast as it is decoded leaves no such time and reads no more.
    if (idleNs > 0) {
        QElapsedTimer reading;
        reading.start();
        while (reading.nsecsElapsed() < idleNs / 2 && ReadStyledTextsAhead()) { }
    }
    myIdle.start();
}

void QuizBlockDecoder::TakeInflated(bool untilEnd)
{
    QByteArray piece;
    while (untilEnd ? TakeNextPiece(piece) : myInflater->Take(piece, false))
        ReadPiece(std::exchange(piece, QByteArray()));
}

bool QuizBlockDecoder::TakeNextPiece(QByteArray& piece)
{
    while (!myInflater->Take(piece, false)) {
        // Only while the inflating goes on: once it is over, reading ahead would keep the quiz
        // from being done.
        if (!myInflater->Inflating() || !ReadStyledTextsAhead())
            return myInflater->Take(piece, true);
    }
    return true;
}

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

void QuizBlockDecoder::ReadPiece(QByteArray piece)
{
    if (!myFailure.isEmpty() || myRefused) {
        myInflater->Recycle(std::move(piece));
        return;
    }
    try {
        AdoptPiece(std::move(piece));
        DecodeAvailable(false, nullptr);
    } catch (const std::exception& e) {
        NoteFailure(e);
    }
}

void QuizBlockDecoder::AdoptPiece(QByteArray piece)
{
    const qsizetype unread = myFilled - myRead;
    if (unread > BackgroundInflater::kHeadroom) {
        // A long record on its way (a picture): the window grows to hold it whole.
        Append(QByteArrayView(piece).sliced(BackgroundInflater::kHeadroom));
        myInflater->Recycle(std::move(piece));
        return;
    }
    // The unread bytes (a record cut in two) go in front of the piece's data, and the piece
    // becomes the window: the inflated bytes are not copied again.
    const qsizetype start = BackgroundInflater::kHeadroom - unread;
    if (unread > 0)
        std::memcpy(piece.data() + start, myData.constData() + myRead, static_cast<size_t>(unread));
    myDropped += myRead - start;
    if (myWaitingFrom >= 0)
        myWaitingFrom += start - myRead;
    QByteArray old = std::exchange(myData, std::move(piece));
    myRead = start;
    myFilled = myData.size();
    myInflater->Recycle(std::move(old));
}

void QuizBlockDecoder::Append(QByteArrayView bytes)
{
    MakeRoom(bytes.size());
    std::memcpy(myData.data() + myFilled, bytes.data(), static_cast<size_t>(bytes.size()));
    myFilled += bytes.size();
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
        const qsizetype wanted = std::max<qsizetype>(myFilled + room, myData.size() + kWindowStep);
        // Exactly that much: resize alone would round the storage up to the next power of two,
        // doubling the window (a 64 KB window held 128 KB).
        myData.reserve(wanted);
        myData.resize(wanted);
    }
}

void QuizBlockDecoder::DecodeAvailable(bool atEnd, ProgressSink* progress)
{
    const QByteArrayView data(myData.constData(), myFilled);
    // A record that was not complete can only be now if a line has ended since (a CR LF, or the
    // LF after a CR that came last): without one, a long record that trickles in (a picture) is
    // not scanned again from its start on every arrival.
    if (!atEnd && myWaitingFrom >= 0) {
        const qsizetype from = std::max<qsizetype>(myRead, myWaitingFrom - 1);
        if (from >= myFilled
            || std::memchr(data.data() + from, '\n', static_cast<size_t>(myFilled - from)) == nullptr)
            return;
    }
    myWaitingFrom = -1;
    BSpacket packet;
    while (!myRefused && (atEnd ? myRead < myFilled : true)) {
        if (!RecordLines::ReadPacket(data, myRead, atEnd, RecordLines::Values::kViews, packet)) {
            myWaitingFrom = myFilled;
            break;
        }
        if (!myQuiz->ReadRecord(packet, myPositions)) {
            myRefused = true;
            break;
        }
        if (progress != nullptr && myUncompressedSize > 0) {
            const double fraction
                = static_cast<double>(myDropped + myRead) / static_cast<double>(myUncompressedSize);
            const int32_t percent = ToInt32(fraction * 100);
            if (static_cast<int64_t>(percent) - progress->Value() > 1)
                progress->SetValue(percent);
        }
    }
}

void QuizBlockDecoder::Complete(QByteArrayView rest)
{
    myReceived += rest.size();
    if (myInflater) {
        // The last bytes; the pieces still to come are read as they inflate. Whether the block
        // is whole comes before any word about the records, as on reading the whole block.
        myInflater->Give(rest);
        myInflater->End();
        TakeInflated(true);
        const std::unique_ptr<BackgroundInflater> inflater = std::move(myInflater);
        if (inflater->Failed()) {
            if (inflater->FailureIsBlock())
                throw GZipException(inflater->FailureMessage());
            if (myFailure.isEmpty())
                myFailure = inflater->FailureMessage();
        }
    }
    if (!myFailure.isEmpty()) {
        if (myFailureIsBlock)
            throw GZipException(myFailure);
        throw RuntimeException(myFailure);
    }
    if (myCompressed) {
        if (!myInPieces) {
            // The whole block at once: inflated in one go and read from that buffer.
            myData = GZip::Uncompress(rest, myUncompressedSize);
            myFilled = myData.size();
        }
    } else if (!myRefused) {
        if (myFilled == 0 && myDropped == 0) {
            myData = rest.toByteArray();
            myFilled = myData.size();
        } else {
            Append(rest);
        }
    }
}

bool QuizBlockDecoder::Decode(ProgressSink* progress)
{
    if (!myRefused && myDropped == 0 && myFilled == 0) {
        // Nothing at all: the reader of a whole block says why that is no quiz.
        SmartReadBuffer empty;
        empty.SetBinaryData(QByteArray());
        myRefused = !myQuiz->ReadFromBuffer(empty, 1, 1, progress);
    }
    if (!myRefused)
        DecodeAvailable(true, progress);
    myData = QByteArray();
    myFilled = 0;
    myRead = 0;
    if (myRefused)
        return false;
    myQuiz->EndRead(myPositions);
    return true;
}
