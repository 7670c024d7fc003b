#pragma once

#include "peers/TeacherServer.h"

#include <QByteArray>
#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <utility>

// The teacher's server in a thread of its own, as on its own machine, sending the quiz block at
// a link's pace: the client's decoding never holds back its sending.
class PacedServerThread
{
public:
    PacedServerThread(const QByteArray& announcement, qint64 bytesPerSecond)
    {
        myThread.start();
        myContext.moveToThread(&myThread);
        QMetaObject::invokeMethod(
            &myContext,
            [&] {
                myServer = new TestPeers::TeacherServer();
                myServer->QuizOverride = announcement;
                myServer->QuizBytesPerSecond = bytesPerSecond;
                myPort = myServer->Port();
            },
            Qt::BlockingQueuedConnection);
    }
    ~PacedServerThread()
    {
        QMetaObject::invokeMethod(
            &myContext, [&] { delete myServer; }, Qt::BlockingQueuedConnection);
        myThread.quit();
        myThread.wait();
    }
    PacedServerThread(const PacedServerThread&) = delete;
    PacedServerThread& operator=(const PacedServerThread&) = delete;

    quint16 Port() const { return myPort; }
    // The sign-in mode of the server's script (TeacherServer::Mode).
    void SetMode(int mode)
    {
        QMetaObject::invokeMethod(
            &myContext, [&] { myServer->Mode = mode; }, Qt::BlockingQueuedConnection);
    }
    // When the first and the last byte of the block went out, on the steady clock (0 until they
    // did).
    std::pair<qint64, qint64> BlockSent()
    {
        std::pair<qint64, qint64> times { 0, 0 };
        QMetaObject::invokeMethod(
            &myContext,
            [&] {
                const auto connections = myServer->Connections();
                if (!connections.isEmpty())
                    times
                        = { connections.last()->QuizFirstByteSentNs, connections.last()->QuizLastByteSentNs };
            },
            Qt::BlockingQueuedConnection);
        return times;
    }

    // A line to the student's connection, as the teacher's program sends one ("DSHO:1").
    void SendLine(const QString& line)
    {
        QMetaObject::invokeMethod(
            &myContext,
            [&] {
                const auto connections = myServer->Connections();
                if (!connections.isEmpty())
                    connections.last()->SendLine(line);
            },
            Qt::BlockingQueuedConnection);
    }

private:
    QThread myThread;
    QObject myContext;
    TestPeers::TeacherServer* myServer = nullptr;
    quint16 myPort = 0;
};
