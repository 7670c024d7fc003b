#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <memory>

class ConnectionSocket;
class studentRecord;

// Writes the student's record into a memory buffer, announces it with one "RSTR:" line, sends
// it as one block and watches the socket until every byte has left, an error or a disconnection
// ends the connection, or the student cancels; then reports the outcome to the session. It runs
// in steps on the event loop (the socket's own signals and a short polling timer for the
// sending window's Cancel button), never blocking.
class ResultsWriter : public QObject
{
    Q_OBJECT

public:
    ResultsWriter(ConnectionSocket& socket, std::shared_ptr<studentRecord> student, bool uncompressedFormat);
    ~ResultsWriter() override;

    // Starts the upload on the next turn of the event loop.
    void Start();

    std::shared_ptr<studentRecord> TheStudent;
    QPointer<ConnectionSocket> TheSocket;
    bool UncompressedFormat = false;

private:
    void Run();
    void Poll();
    void Failed(const QString& reason);

    QTimer myPollTimer;
    int64_t myBytesLeft = 0;
    bool mySending = false;
    bool myFinished = false;
};
