#include "quiz/QuizBlockDecoder.h"

#include "platform/RuntimeException.h"
#include "streams/BSpacket.h"
#include "streams/GZip.h"
#include "streams/RecordLines.h"
#include "streams/SmartReadBuffer.h"
#include "util/ProgressSink.h"
#include "util/Val.h"

#include <algorithm>
#include <cstring>

namespace {

// The window grows in steps of this at least; records longer than that (a picture) make it grow
// to hold them whole.
constexpr qsizetype kWindowStep = 64 * 1024;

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
    if (!myFailure.isEmpty())
        return;
    // A failure waits for the end of the block, where reading the whole block would have met it.
    try {
        ReceivePiece(bytes);
    } catch (const RuntimeException& e) {
        myFailure = e.Message();
        myFailureIsBlock = dynamic_cast<const GZipException*>(&e) != nullptr;
    } catch (const std::exception& e) {
        myFailure = QString::fromLocal8Bit(e.what());
    }
}

void QuizBlockDecoder::ReceivePiece(QByteArrayView bytes)
{
    if (!myCompressed) {
        if (!myRefused)
            Append(bytes);
        DecodeAvailable(false, nullptr);
        return;
    }
    if (!myInflater)
        myInflater = std::make_unique<GZip::Inflater>(myBlockSize, myUncompressedSize);
    InflatePiece(bytes, false);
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
        myData.resize(wanted);
    }
}

void QuizBlockDecoder::InflatePiece(QByteArrayView bytes, bool last)
{
    while (!bytes.isEmpty() || last) {
        if (myRefused) {
            // The records are done with, but a damaged block still has to be told: inflate on
            // into the same room.
            myFilled = 0;
            myRead = 0;
            myWaitingFrom = -1;
        }
        MakeRoom(kWindowStep);
        const qsizetype written
            = myInflater->Inflate(bytes, myData.data() + myFilled, myData.size() - myFilled);
        myFilled += written;
        DecodeAvailable(false, nullptr);
        if (written == 0 && (last || bytes.isEmpty()))
            break;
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
    if (!myFailure.isEmpty()) {
        if (myFailureIsBlock)
            throw GZipException(myFailure);
        throw RuntimeException(myFailure);
    }
    if (myCompressed) {
        if (!myInflater) {
            // The whole block at once: inflated in one go and read from that buffer.
            myData = GZip::Uncompress(rest, myUncompressedSize);
            myFilled = myData.size();
        } else {
            InflatePiece(rest, true);
            myInflater->Finish();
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
