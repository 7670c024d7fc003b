#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <memory>

class ConnectionSocket;
class studentRecord;

// Writes the student's record into a memory buffer, announces it with one "RSTR:" line, sends
// it as one block and watches the connection until the teacher's machine has acknowledged every
// byte, an error or a disconnection ends the connection, the student cancels, or the teacher's
// machine acknowledges nothing more for the stall limit; then reports the outcome to the session.
// An upload that ends with bytes unacknowledged drops its connection with them, so that nothing
// of it arrives after the answers have been sent again. It runs in steps on the event loop (the
// socket's own signals and a short polling timer), never blocking.
class ResultsWriter : public QObject
{
    Q_OBJECT

public:
    ResultsWriter(ConnectionSocket& socket, std::shared_ptr<studentRecord> student, bool uncompressedFormat);
    ~ResultsWriter() override;

    // Starts the upload on the next turn of the event loop.
    void Start();

    // How long the upload waits while the teacher's machine acknowledges nothing more: the setting
    // PELLIDOR_RESULTS_STALL_SECONDS (settings key "Session/ResultsStallSeconds"), in seconds,
    // fractions allowed; kDefaultStallLimit when it is not a positive number.
    static constexpr std::chrono::milliseconds kDefaultStallLimit { 20000 };
    static std::chrono::milliseconds StallLimit();
    // How often the writer looks at the connection besides the socket's own signals.
    static constexpr std::chrono::milliseconds kPollStep { 20 };

    std::shared_ptr<studentRecord> TheStudent;
    QPointer<ConnectionSocket> TheSocket;
    bool UncompressedFormat = false;

private:
    void Run();
    void Poll();
    // Reads how many bytes the teacher's machine has still to acknowledge; notes progress.
    void TakeReading();
    void Failed(const QString& reason, bool dropConnection = false);

    QTimer myPollTimer;
    std::chrono::milliseconds myStallLimit;
    // Bytes written to the connection that its peer has not acknowledged: in Qt's buffer and in
    // the kernel's. The last reading, kept once the connection is gone.
    int64_t myOutstanding = 0;
    // The fewest outstanding so far, and the time since that count went down.
    int64_t myLeastOutstanding = 0;
    QElapsedTimer mySinceProgress;
    int32_t myBlockSize = 0;
    int64_t myBlockLeftShown = 0;
    bool mySending = false;
    bool myFinished = false;
};
