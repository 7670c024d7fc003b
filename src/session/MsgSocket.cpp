#include "session/MsgSocket.h"

#include "platform/SocketSendQueue.h"
#include "util/Characters.h"

MsgSocket::MsgSocket(QObject* parent)
    : QTcpSocket(parent)
{
    // Recorded before anyone handles the error, so every handler sees the code of this error.
    connect(this, &QAbstractSocket::errorOccurred, this,
        [this](QAbstractSocket::SocketError error) { myLastErrorCode = ErrorCodeFor(error); });
}

int32_t MsgSocket::ErrorCodeFor(QAbstractSocket::SocketError error)
{
    // Qt numbers its first error 0 and an unknown one -1; shifted by one, 0 stays free for
    // "no error" and every real error has a code of its own.
    if (error == QAbstractSocket::UnknownSocketError)
        return -1;
    return static_cast<int32_t>(error) + 1;
}

void MsgSocket::WriteLine(const QString& text)
{
    QByteArray bytes = Characters::WithoutLineEnds(text).toUtf8();
    bytes.append("\r\n", 2);
    write(bytes);
}

QString MsgSocket::ReadLine(bool peek)
{
    FillBuffer();
    return QString::fromUtf8(myBuffer.ReadLine(peek));
}

void MsgSocket::FillBuffer()
{
    myBuffer.AppendFrom(*this, bytesAvailable());
}

bool MsgSocket::HasLine()
{
    return myBuffer.HasLine();
}

bool MsgSocket::LineTooLong()
{
    return myBuffer.LineTooLong();
}

void MsgSocket::ResetConnection()
{
    // abort() alone closes the descriptor, and the kernel goes on sending what it holds.
    if (socketDescriptor() != -1)
        SocketSendQueue::DropQueuedBytesOnClose(socketDescriptor());
    abort();
}
