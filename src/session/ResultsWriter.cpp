#include "session/ResultsWriter.h"

#include "platform/RuntimeException.h"
#include "platform/SocketSendQueue.h"
#include "session/ConnectionSocket.h"
#include "session/SessionRecords.h"
#include "streams/SmartWriteBuffer.h"
#include "students/studentRecord.h"
#include "util/Settings.h"

#include <algorithm>

namespace {

// The line end inside the failure reasons, which are only displayed.
const QString kLineEnd = QStringLiteral("\n");

} // namespace

ResultsWriter::ResultsWriter(
    ConnectionSocket& socket, std::shared_ptr<studentRecord> student, bool uncompressedFormat)
    : TheStudent(std::move(student))
    , TheSocket(&socket)
    , UncompressedFormat(uncompressedFormat)
    , myStallLimit(StallLimit())
{
    myPollTimer.setInterval(kPollStep);
    connect(&myPollTimer, &QTimer::timeout, this, &ResultsWriter::Poll);
}

ResultsWriter::~ResultsWriter() = default;

std::chrono::milliseconds ResultsWriter::StallLimit()
{
    return Settings::Duration(
        "PELLIDOR_RESULTS_STALL_SECONDS", QStringLiteral("Session/ResultsStallSeconds"), kDefaultStallLimit);
}

void ResultsWriter::Start()
{
    QTimer::singleShot(0, this, &ResultsWriter::Run);
}

void ResultsWriter::Run()
{
    try {
        if (!TheSocket)
            throw NilObjectException(QStringLiteral("ResultsWriter.Run: TheSocket is nil."));
        if (!TheStudent)
            throw NilObjectException(QStringLiteral("ResultsWriter.Run: TheStudent is nil."));

        // The whole record is serialised first, so the header can carry both lengths.
        SmartWriteBuffer buffer;
        SessionRecords::WriteStudent(*TheStudent, buffer);
        const QByteArray block = buffer.GetBinaryData(UncompressedFormat);
        const int64_t rawLength = buffer.GetBinaryDataLength();

        QString header = QStringLiteral("RSTR:") + QString::number(block.size()) + QLatin1Char(',')
            + QString::number(rawLength);
        if (UncompressedFormat)
            header += QStringLiteral(",nogzip");

        ConnectionSocket& socket = *TheSocket;
        socket.UploadAnnounced(static_cast<int32_t>(block.size()));
        myBlockSize = static_cast<int32_t>(block.size());
        myBlockLeftShown = myBlockSize;

        // What the teacher's machine has not acknowledged is read from the socket and the kernel
        // on every pass; until the first reading it is everything this upload writes.
        const QByteArray headerLine = header.toUtf8() + "\r\n";
        myOutstanding = headerLine.size() + block.size();
        connect(&socket, &QIODevice::bytesWritten, this, &ResultsWriter::Poll);
        // Connected after the session's own error handling, which reports first.
        connect(&socket, &QAbstractSocket::errorOccurred, this, &ResultsWriter::Poll);
        connect(&socket, &QAbstractSocket::disconnected, this, &ResultsWriter::Poll);
        mySending = true;
        // A socket that is not connected (the session is connecting again) would keep the bytes
        // and send them ahead of the greeting of the next connection: nothing is queued then,
        // and the upload ends as one whose bytes did not leave.
        if (socket.state() == QAbstractSocket::ConnectedState) {
            socket.WriteLine(header);
            socket.write(block);
            // Bytes still queued from before (the "STOP:" line) count too: the upload is not
            // done before the whole queue has been acknowledged.
            myOutstanding = socket.bytesToWrite();
        }
        myLeastOutstanding = myOutstanding;
        mySinceProgress.start();
        myPollTimer.start();
        Poll();
    } catch (const RuntimeException& e) {
        Failed(e.Message() + kLineEnd + kLineEnd);
    } catch (const std::exception& e) {
        Failed(QString::fromUtf8(e.what()) + kLineEnd + kLineEnd);
    }
}

void ResultsWriter::Poll()
{
    if (myFinished || !mySending)
        return;
    if (!TheSocket) {
        Failed(
            QStringLiteral("Error or disconnection during results sending") + kLineEnd + QStringLiteral("0"));
        return;
    }
    ConnectionSocket& socket = *TheSocket;
    TakeReading();
    const int32_t error = socket.LastErrorCode();
    const bool connected = socket.state() == QAbstractSocket::ConnectedState;
    // Handing the bytes to the kernel is not their arrival: a line that went silent takes them
    // without a word. Only the teacher's machine's acknowledgement of the last byte ends the
    // upload well.
    const bool acknowledged = myOutstanding == 0;
    const bool stalled
        = !acknowledged && std::chrono::milliseconds(mySinceProgress.elapsed()) >= myStallLimit;
    const bool done = acknowledged || error != 0 || !connected || socket.UploadCancelled() || stalled;
    if (!done)
        return;
    if (!acknowledged)
        Failed(QStringLiteral("Not all data sent") + kLineEnd + QString::number(error), true);
    else if (error != 0 || !connected)
        Failed(QStringLiteral("Error or disconnection during results sending") + kLineEnd
            + QString::number(error));
    else {
        myFinished = true;
        myPollTimer.stop();
        socket.WritingResultsSuccessful();
    }
}

void ResultsWriter::TakeReading()
{
    // A connection that is gone keeps its last reading: Qt forgets its queue when it drops one.
    if (!TheSocket || TheSocket->state() != QAbstractSocket::ConnectedState)
        return;
    ConnectionSocket& socket = *TheSocket;
    const std::optional<int64_t> unacknowledged
        = SocketSendQueue::UnacknowledgedBytes(socket.socketDescriptor());
    // A count the system cannot give is never taken for an acknowledgement.
    if (!unacknowledged)
        return;
    myOutstanding = socket.bytesToWrite() + *unacknowledged;
    if (myOutstanding < myLeastOutstanding) {
        myLeastOutstanding = myOutstanding;
        mySinceProgress.start();
    }
    // The block goes last, so what is outstanding is its end; the sending window shows what the
    // teacher's machine has of it.
    const int64_t blockLeft = std::min<int64_t>(myOutstanding, myBlockSize);
    if (blockLeft != myBlockLeftShown) {
        myBlockLeftShown = blockLeft;
        socket.Event_SendProgress(myBlockSize - blockLeft, blockLeft);
    }
}

void ResultsWriter::Failed(const QString& reason, bool dropConnection)
{
    if (myFinished)
        return;
    myFinished = true;
    myPollTimer.stop();
    if (!TheSocket)
        return;
    // Bytes the teacher's machine has not acknowledged must never arrive after the student was
    // told they did not: the answers may be sent again, and would then reach the teacher twice.
    if (dropConnection && TheSocket->state() != QAbstractSocket::UnconnectedState)
        TheSocket->ResetConnection();
    if (TheSocket)
        TheSocket->WritingResultsFailed(reason);
}
