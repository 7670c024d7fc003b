#pragma once

#include "session/LineBuffer.h"

#include <QTcpSocket>
#include <cstdint>

// A TCP socket that speaks CR LF lines, with room for the blocks of bytes that a line announces
// beforehand. Received bytes are moved from the socket into a LineBuffer, from which lines and
// blocks are taken in order.
class MsgSocket : public QTcpSocket
{
    Q_OBJECT

public:
    // The program's own code for a line that grew past LineBuffer::kMaxLineLength without CR LF.
    static constexpr int32_t kLineTooLongError = 1000;

    explicit MsgSocket(QObject* parent = nullptr);

    // Sends the text and CR LF. A CR or LF inside the text would split it into two lines at the
    // peer, so they are dropped: a typed or received text can never inject a line of its own.
    void WriteLine(const QString& text);
    // The first complete line, without its CR LF, taken as UTF-8. Empty when no line is buffered.
    QString ReadLine(bool peek);

    // The program's socket error code: 0 when the socket reported no error, whatever Qt's own
    // numbering of its errors is.
    int32_t LastErrorCode() const { return myLastErrorCode; }
    static int32_t ErrorCodeFor(QAbstractSocket::SocketError error);

    // Drops the connection at once together with whatever it still has to send, in Qt's buffer
    // and in the kernel's: the peer gets a reset, and none of those bytes reaches it later, even
    // when it starts reading again.
    void ResetConnection();

protected:
    // Moves whatever the socket has received into the line buffer.
    void FillBuffer();
    bool HasLine();
    bool LineTooLong();
    int64_t ReceivedBytes() const { return myBuffer.Size(); }
    // The received bytes not yet taken, left where they are; valid until the buffer changes.
    QByteArrayView ReceivedView() const { return myBuffer.View(); }
    QByteArray TakeBytes(int64_t count) { return myBuffer.Take(count); }
    void DiscardBytes(int64_t count) { myBuffer.Discard(count); }
    void ReserveBytes(int64_t count) { myBuffer.Reserve(count); }
    void ClearReceived() { myBuffer.Clear(); }
    void SetLastErrorCode(int32_t code) { myLastErrorCode = code; }

private:
    LineBuffer myBuffer;
    int32_t myLastErrorCode = 0;
};
