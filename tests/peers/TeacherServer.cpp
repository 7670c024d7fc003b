/*
 * Plays the teacher's end of the quiz protocol on a loopback port, from the event loop of the
 * program under test. TeacherServer accepts sockets and holds the settings; a TeacherConnection
 * per socket splits the input into CR LF lines and counted blocks, records them, and answers.
 * HandleLine offers a line to the OnLine hook first and falls back to the built-in replies, which
 * lead from greeting through sign-in to the quiz or a reconnect confirmation. Replies go out
 * whole, in delayed pieces, or, for the quiz block, at a set rate.
 */
#include "peers/TeacherServer.h"

#include "peers/QuizSamples.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <sys/socket.h>
#include <zlib.h>

namespace TestPeers {

QByteArray Compress(const QByteArray& raw)
{
    // compressBound gives the largest size the output can need; compress2 then overwrites size
    // with the real one, to which the array is cut. Level 1 favours speed over size. An empty
    // array signals failure.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    QByteArray out(static_cast<qsizetype>(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
            reinterpret_cast<const Bytef*>(raw.constData()), static_cast<uLong>(raw.size()), 1)
        != Z_OK)
        return QByteArray();
    out.resize(static_cast<qsizetype>(size));
    return out;
}

TeacherConnection::TeacherConnection(TeacherServer& server, QTcpSocket* socket)
    : QObject(&server)
    , myServer(server)
    , mySocket(socket)
{
    // Owned by the connection from here on, and the connection by the server, so destroying the
    // server takes down both.
    mySocket->setParent(this);
    connect(mySocket, &QTcpSocket::readyRead, this, &TeacherConnection::ReadyRead);
    myPaceTimer.setTimerType(Qt::PreciseTimer);
    myPaceTimer.setInterval(2);
    connect(&myPaceTimer, &QTimer::timeout, this, &TeacherConnection::PacedStep);
}

TeacherConnection::~TeacherConnection() = default;

void TeacherConnection::SendRaw(const QByteArray& bytes)
{
    // Bytes for a connection that is no longer open are dropped silently, so delayed senders need
    // no check of their own.
    if (IsOpen()) {
        mySocket->write(bytes);
        mySocket->flush();
    }
}

void TeacherConnection::SendLine(const QString& line)
{
    SendRaw(line.toUtf8() + "\r\n");
}

// Sends the first piece now and schedules itself for the rest: 10 bytes in pieces of 4 go out as
// 4, 4 and 2, with delayMs between them. The timer's context object is the connection, so the
// remainder is dropped if that is destroyed. A piece size of zero or less sends everything at
// once.
void TeacherConnection::SendInPieces(const QByteArray& bytes, int pieceSize, int delayMs)
{
    if (bytes.isEmpty())
        return;
    if (pieceSize <= 0 || bytes.size() <= pieceSize) {
        SendRaw(bytes);
        return;
    }
    SendRaw(bytes.left(pieceSize));
    const QByteArray rest = bytes.mid(pieceSize);
    QPointer<TeacherConnection> self(this);
    QTimer::singleShot(delayMs, this, [self, rest, pieceSize, delayMs] {
        if (self)
            self->SendInPieces(rest, pieceSize, delayMs);
    });
}

void TeacherConnection::Respond(const QByteArray& bytes)
{
    // Pieces may end in the middle of a line or block, which makes the client reassemble its
    // input.
    if (myServer.PieceSize > 0)
        SendInPieces(bytes, myServer.PieceSize);
    else
        SendRaw(bytes);
}

// The line gives the length of the block as sent, then its raw length: 1000 bytes compressed to
// 300 are announced as "QSTR:300,1000", and uncompressed as "QSTR:1000,1000,nogzip". QuizOverride
// replaces line and block together.
QByteArray TeacherConnection::QuizAnnouncementAndBlock() const
{
    if (!myServer.QuizOverride.isEmpty())
        return myServer.QuizOverride;
    const QByteArray& raw = myServer.QuizRecords;
    if (myServer.Uncompressed)
        return "QSTR:" + QByteArray::number(raw.size()) + "," + QByteArray::number(raw.size()) + ",nogzip\r\n"
            + raw;
    const QByteArray block = Compress(raw);
    return "QSTR:" + QByteArray::number(block.size()) + "," + QByteArray::number(raw.size()) + "\r\n" + block;
}

// Lets data already written go out before the connection ends, whereas Abort discards it and
// closes at once.
void TeacherConnection::Close()
{
    if (IsOpen())
        mySocket->disconnectFromHost();
}

void TeacherConnection::Abort()
{
    if (mySocket != nullptr)
        mySocket->abort();
}

bool TeacherConnection::IsOpen() const
{
    return mySocket != nullptr && mySocket->state() == QAbstractSocket::ConnectedState;
}

void TeacherConnection::SetSilent(bool silent)
{
    if (mySilent == silent || mySocket == nullptr)
        return;
    mySilent = silent;
    // Qt reads whatever arrives into its own buffer unless that is bounded: a full one of a
    // single byte stops it reading from the kernel.
    mySocket->setReadBufferSize(silent ? 1 : 0);
    // Bytes that came in during the silence raise no new signal by themselves, so a read is
    // scheduled. It runs from the event loop, not inside the caller, and does nothing if silence
    // has been set again by then.
    if (!silent) {
        QPointer<TeacherConnection> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self)
                self->ReadyRead();
        });
    }
}

// Input arrives in arbitrary chunks, so it gathers in myPending and is taken apart in two modes: a
// block while myBlockLeft is positive, otherwise a line. After "RSTR:5,9" the next 5 bytes go to
// Blocks unparsed, even if they contain CR LF, and line reading resumes after them. An incomplete
// line or block waits for the next call.
void TeacherConnection::ReadyRead()
{
    if (mySilent)
        return;
    myPending += mySocket->readAll();
    for (;;) {
        if (myBlockLeft > 0) {
            const qint64 take = std::min<qint64>(myBlockLeft, myPending.size());
            myBlock += myPending.left(take);
            myPending.remove(0, take);
            myBlockLeft -= take;
            if (myBlockLeft > 0)
                return;
            Blocks.append(myBlock);
            // A placeholder keeps the block's position among the lines in the transcript.
            Lines.append(QStringLiteral("<block %1 bytes>").arg(myBlock.size()));
            myBlock.clear();
            emit myServer.LineReceived();
            continue;
        }
        const qsizetype end = myPending.indexOf("\r\n");
        if (end < 0)
            return;
        const QString line = QString::fromUtf8(myPending.left(end));
        myPending.remove(0, end + 2);
        HandleLine(line);
        // Handling the line may have closed the connection; whatever follows in the buffer is then
        // left unparsed.
        if (!IsOpen())
            return;
    }
}

void TeacherConnection::HandleLine(const QString& line)
{
    Lines.append(line);
    const QString code = line.left(4).toUpper();
    // Skips the separator after the four-letter code: "RSTR:300,1000" gives code "RSTR" and
    // argument "300,1000".
    const QString argument = line.mid(5);
    // Set before the hook runs, so the block that follows is read as data whatever the hook
    // decides.
    if (code == QLatin1String("RSTR"))
        myBlockLeft = argument.section(QLatin1Char(','), 0, 0).toLongLong();

    QPointer<TeacherConnection> self(this);
    // A hook that returns true replaces the built-in reply; the line is recorded either way.
    const bool handled = myServer.OnLine && myServer.OnLine(*this, code, argument);
    if (!self)
        return;
    if (!handled) {
        const TeacherServer& s = myServer;
        if (code == QLatin1String("PLDR")) {
            QByteArray reply = "VKSV:" + QByteArray::number(s.Version) + "\r\n";
            reply += "QIZS:" + s.QuizList.toUtf8() + "\r\n";
            Respond(reply);
        } else if (code == QLatin1String("RECO")) {
            // The list went out with the greeting already; the sign-in that follows ends with
            // "RCOK" instead of the quiz.
            Reconnecting = true;
        } else if (code == QLatin1String("REQZ")) {
            // Mode 2 adds the class list, and mode 4 the directory settings, with the directory
            // list as well when their first field is "0". In mode 3 the quiz follows without any
            // sign-in; the other modes wait for an STNA or STNE line.
            QByteArray reply = "QMDE:" + QByteArray::number(s.Mode) + "\r\n";
            if (s.Mode == 2)
                reply += "STLI:" + s.ClassList.toUtf8() + "\r\n";
            if (s.Mode == 4) {
                reply += "LDAP:" + s.LDAPSettings.toUtf8() + "\r\n";
                if (s.LDAPSettings.section(QLatin1Char(','), 0, 0) == QLatin1String("0"))
                    reply += "LDPL:" + s.DirectoryList.toUtf8() + "\r\n";
            }
            Respond(reply);
            if (s.Mode == 3)
                SendQuizOrConfirm();
        } else if (code == QLatin1String("STNA") || code == QLatin1String("STNE")) {
            // The scripted replies are used up one per sign-in: with two of them, the first two
            // attempts get those and the third gets the quiz.
            const int n = IdentitiesReceived++;
            if (n < s.SignInReplies.size())
                Respond(s.SignInReplies.at(n).toUtf8() + "\r\n");
            else
                SendQuizOrConfirm();
        }
    }
    emit myServer.LineReceived();
    // Comes after the reply has been sent. The pointer is tested again because slots of
    // LineReceived may have destroyed the connection.
    if (self && !myServer.CloseAfterCode.isEmpty() && code == myServer.CloseAfterCode.toUpper())
        Close();
}

// BeforeQuiz lines lead in every case. A reconnecting client then gets only "RCOK:", a new one the
// quiz and the AfterQuiz lines, and with SendQuiz off nothing more. The paced path bypasses
// Respond, so PieceSize has no effect on it.
void TeacherConnection::SendQuizOrConfirm()
{
    QByteArray reply;
    for (const QString& line : myServer.BeforeQuiz)
        reply += line.toUtf8() + "\r\n";
    if (!Reconnecting && myServer.SendQuiz && myServer.QuizBytesPerSecond > 0) {
        // The lines go out at once; the block after its "QSTR" line at the link's pace.
        const QByteArray announcement = QuizAnnouncementAndBlock();
        const qsizetype lineEnd = announcement.indexOf("\r\n");
        SendRaw(reply + announcement.left(lineEnd + 2));
        QByteArray after;
        for (const QString& line : myServer.AfterQuiz)
            after += line.toUtf8() + "\r\n";
        // The block starts just past the line's CR LF: "QSTR:300,1000" ends at 13, so pacing
        // begins at 15. AfterQuiz lines are handed over to follow the last byte.
        SendPaced(announcement, lineEnd + 2, after);
        return;
    }
    if (Reconnecting) {
        reply += "RCOK:\r\n";
    } else if (myServer.SendQuiz) {
        reply += QuizAnnouncementAndBlock();
        for (const QString& line : myServer.AfterQuiz)
            reply += line.toUtf8() + "\r\n";
    }
    Respond(reply);
}

namespace {

qint64 SteadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

void TeacherConnection::SendPaced(const QByteArray& bytes, qsizetype from, const QByteArray& after)
{
    myPaced = bytes;
    myPacedFrom = from;
    myPacedSent = 0;
    myPacedAfter = after;
    myPaceClock.start();
    QuizFirstByteSentNs = 0;
    QuizLastByteSentNs = 0;
    // The first step runs at once; the timer is needed only if bytes remain. If that step
    // finished, it has cleared myPaced, the difference is not positive and the timer stays off.
    PacedStep();
    if (myPacedSent < myPaced.size() - myPacedFrom)
        myPaceTimer.start();
}

void TeacherConnection::PacedStep()
{
    // As many bytes as the link would have carried by now: a late turn of the event loop sends
    // more at once, so the whole block takes its size divided by the rate. At most a megabyte a
    // turn, though, and nothing while four are still waiting in the socket for the reader, as a
    // link's own flow control would hold them: the server shares its thread with the program it
    // talks to, whose loop would otherwise seem held by the server's copying.
    constexpr qint64 kMostBytesPerTurn = 1 << 20;
    if (IsOpen() && mySocket->bytesToWrite() > 4 * kMostBytesPerTurn)
        return;
    const qint64 size = myPaced.size() - myPacedFrom;
    // A running total, from which the bytes already sent are subtracted: 2 ms into a transfer at
    // 1,000,000 bytes a second, 2001 are due. The extra one lets the first step send something
    // when hardly any time has passed.
    const qint64 due = std::min<qint64>({ size, myPacedSent + kMostBytesPerTurn,
        myPaceClock.nsecsElapsed() * myServer.QuizBytesPerSecond / 1000000000 + 1 });
    if (due > myPacedSent && IsOpen()) {
        mySocket->write(myPaced.constData() + myPacedFrom + myPacedSent, due - myPacedSent);
        mySocket->flush();
        // The stamps mark when bytes were handed to the socket, not when the client read them.
        if (myPacedSent == 0)
            QuizFirstByteSentNs = SteadyNs();
        myPacedSent = due;
        if (myPacedSent == size) {
            QuizLastByteSentNs = SteadyNs();
            if (!myPacedAfter.isEmpty())
                SendRaw(myPacedAfter);
        }
    }
    // A lost connection ends the pacing as well, or the timer would go on firing with nothing to
    // do.
    if (myPacedSent >= size || !IsOpen()) {
        myPaceTimer.stop();
        myPaced.clear();
        myPacedAfter.clear();
    }
}

TeacherServer::TeacherServer(quint16 port)
    : QuizRecords(SampleQuizRecords(0))
    , myPort(port)
{
    Listen();
    // With port 0 the system picks a free port; keeping it lets TakeConnectionsAgain listen where
    // clients already expect the server.
    myPort = myServer.serverPort();
    connect(&myServer, &QTcpServer::newConnection, this, &TeacherServer::NewConnection);
}

bool TeacherServer::Listen()
{
    if (!myServer.listen(QHostAddress(QHostAddress::LocalHost), myPort))
        return false;
    if (myReceiveBufferSize > 0)
        SetReceiveBufferSize(myReceiveBufferSize);
    return true;
}

void TeacherServer::SetReceiveBufferSize(int bytes)
{
    // Kept because closing the server discards the listening socket, and Listen has to apply the
    // size to the new one.
    myReceiveBufferSize = bytes;
    // Accepted connections inherit the listening socket's buffer, and the window their first
    // packets offer is reckoned from it.
    if (bytes > 0 && myServer.isListening())
        ::setsockopt(
            static_cast<int>(myServer.socketDescriptor()), SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
}

void TeacherServer::GoSilent()
{
    // The flag covers connections still to come, which NewConnection silences; the loop covers
    // those already made.
    mySilent = true;
    for (TeacherConnection* connection : std::as_const(myConnections))
        connection->SetSilent(true);
}

void TeacherServer::SpeakAgain()
{
    mySilent = false;
    for (TeacherConnection* connection : std::as_const(myConnections))
        connection->SetSilent(false);
}

TeacherServer::~TeacherServer() = default;

quint16 TeacherServer::Port() const
{
    return myPort;
}

void TeacherServer::RefuseConnections()
{
    // Only stops listening; connections already accepted carry on.
    myServer.close();
}

bool TeacherServer::TakeConnectionsAgain()
{
    return myServer.isListening() || Listen();
}

void TeacherServer::NewConnection()
{
    // One signal may stand for several waiting sockets, so the queue is emptied.
    while (QTcpSocket* socket = myServer.nextPendingConnection()) {
        auto* connection = new TeacherConnection(*this, socket);
        myConnections.append(connection);
        if (mySilent)
            connection->SetSilent(true);
    }
}

QList<TeacherConnection*> TeacherServer::Connections() const
{
    return myConnections;
}

int TeacherServer::BlockCount() const
{
    int blocks = 0;
    for (const TeacherConnection* c : Connections())
        blocks += static_cast<int>(c->Blocks.size());
    return blocks;
}

QList<std::shared_ptr<Quiz>> TeacherServer::DecodedUploads() const
{
    QList<std::shared_ptr<Quiz>> uploads;
    for (const TeacherConnection* c : Connections()) {
        qsizetype block = 0;
        for (const QString& line : c->Lines) {
            // Pairs each "RSTR:" line with the next complete block of the same connection. A block
            // still arriving is not in Blocks yet, so its line is passed over; one that fails to
            // decode adds a null entry.
            if (line.startsWith(QLatin1String("RSTR:")) && block < c->Blocks.size())
                uploads.append(DecodeResults(line, c->Blocks.at(block++)));
        }
    }
    return uploads;
}

QStringList TeacherServer::Transcript() const
{
    QStringList all;
    // Grouped by connection in order of acceptance, not interleaved by time.
    for (const TeacherConnection* connection : myConnections)
        all += connection->Lines;
    return all;
}

} // namespace TestPeers
