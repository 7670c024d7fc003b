#include "session/ResultsWriter.h"

#include "platform/RuntimeException.h"
#include "session/ConnectionSocket.h"
#include "session/SessionRecords.h"
#include "streams/SmartWriteBuffer.h"
#include "students/studentRecord.h"

namespace {

// The line end inside the failure reasons, which are only displayed.
const QString kLineEnd = QStringLiteral("\n");

} // namespace

ResultsWriter::ResultsWriter(
    ConnectionSocket& socket, std::shared_ptr<studentRecord> student, bool uncompressedFormat)
    : TheStudent(std::move(student))
    , TheSocket(&socket)
    , UncompressedFormat(uncompressedFormat)
{
    myPollTimer.setInterval(20);
    connect(&myPollTimer, &QTimer::timeout, this, &ResultsWriter::Poll);
}

ResultsWriter::~ResultsWriter() = default;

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

        // What has left the socket is counted from its own reports; the socket forgets its
        // queue when the connection breaks.
        const QByteArray headerLine = header.toUtf8() + "\r\n";
        myBytesLeft = headerLine.size() + block.size();
        connect(&socket, &QIODevice::bytesWritten, this, [this](qint64 bytes) {
            myBytesLeft = std::max<int64_t>(0, myBytesLeft - bytes);
            Poll();
        });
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
            // Bytes still queued from before (the "STOP:" line) are reported as written too:
            // counting the whole queue keeps the upload from being called sent before its end.
            myBytesLeft = socket.bytesToWrite();
        }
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
    const int32_t error = socket.LastErrorCode();
    const bool connected = socket.state() == QAbstractSocket::ConnectedState;
    const bool done = myBytesLeft == 0 || error != 0 || !connected || socket.UploadCancelled();
    if (!done)
        return;
    if (myBytesLeft > 0)
        Failed(QStringLiteral("Not all data sent") + kLineEnd + QString::number(error));
    else if (error != 0 || !connected)
        Failed(QStringLiteral("Error or disconnection during results sending") + kLineEnd
            + QString::number(error));
    else {
        myFinished = true;
        myPollTimer.stop();
        socket.WritingResultsSuccessful();
    }
}

void ResultsWriter::Failed(const QString& reason)
{
    if (myFinished)
        return;
    myFinished = true;
    myPollTimer.stop();
    if (TheSocket)
        TheSocket->WritingResultsFailed(reason);
}
