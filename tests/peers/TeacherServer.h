#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QTcpServer>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>

class QTcpSocket;
class Quiz;

namespace TestPeers {

class TeacherServer;

// One client connection as the teacher's server sees it. It records every line and every
// results block it receives and sends what its server's script says; a test can also drive it
// by hand: send lines, raw bytes in pieces, close it at any point.
class TeacherConnection : public QObject
{
    Q_OBJECT

public:
    TeacherConnection(TeacherServer& server, QTcpSocket* socket);
    ~TeacherConnection() override;

    // Sends the bytes in one write (several lines can go together this way).
    void SendRaw(const QByteArray& bytes);
    void SendLine(const QString& line);
    // Sends the bytes in pieces of the given size, one piece per turn of the event loop after
    // the given delay, so the client sees them arrive separately.
    void SendInPieces(const QByteArray& bytes, int pieceSize, int delayMs = 5);
    // The "QSTR" line and the quiz block, as the server's settings say.
    QByteArray QuizAnnouncementAndBlock() const;
    void Close();
    void Abort();
    bool IsOpen() const;
    // Silent, the connection reads nothing more and so answers nothing, and stays open: what the
    // client sends waits in the server machine's receive buffer until that is full, and the rest
    // stays unacknowledged in the client's, as behind a line that dropped. Speaking again, it
    // reads what waited and goes on.
    void SetSilent(bool silent);

    // Everything received, in order: one entry per line; a results block appears as the line
    // "<block N bytes>" right after its "RSTR:" line, its bytes in Blocks.
    QStringList Lines;
    QList<QByteArray> Blocks;
    // What this connection asked for with "RECO:".
    bool Reconnecting = false;
    int IdentitiesReceived = 0;
    // When the quiz block's first and last bytes went out (steady clock, nanoseconds since its
    // epoch; 0 until then). Written by the server's thread, read by a benchmark's.
    std::atomic<qint64> QuizFirstByteSentNs { 0 };
    std::atomic<qint64> QuizLastByteSentNs { 0 };

private:
    void ReadyRead();
    void HandleLine(const QString& line);
    void Respond(const QByteArray& bytes);
    void SendQuizOrConfirm();
    // Sends the bytes from `from` on at the server's pace, then the lines after them. The bytes
    // are shared, not copied: the server runs on the thread of the program it talks to, and
    // copying a block of tens of megabytes at once would count as that thread's own stretch.
    void SendPaced(const QByteArray& bytes, qsizetype from, const QByteArray& after);
    void PacedStep();

    TeacherServer& myServer;
    QTcpSocket* mySocket;
    QByteArray myPending;
    qint64 myBlockLeft = 0;
    QByteArray myBlock;
    QByteArray myPaced;
    qint64 myPacedFrom = 0;
    qint64 myPacedSent = 0;
    QByteArray myPacedAfter;
    QElapsedTimer myPaceClock;
    QTimer myPaceTimer;
    bool mySilent = false;
};

// A scriptable teacher's quiz server on 127.0.0.1 and an ephemeral port. By default it plays a
// whole session by the rules of the protocol; the fields below shape it, and OnLine lets a test
// take over any line.
class TeacherServer : public QObject
{
    Q_OBJECT

public:
    // Listens on 127.0.0.1 at the port (0: an ephemeral one, as the tests use).
    explicit TeacherServer(quint16 port = 0);
    ~TeacherServer() override;

    quint16 Port() const;
    // A server that is down: it stops listening, so a client's connection is refused, and
    // listens on the same port again when it takes connections again. The connections it has
    // stay as they are.
    void RefuseConnections();
    bool TakeConnectionsAgain();
    // The receive buffer of the connections it takes from now on (SO_RCVBUF, set on the listening
    // socket before they are accepted; 0: the system's). A small one holds only a few kilobytes of
    // what a client sends unread, so a silent server leaves a longer results block unacknowledged,
    // as a teacher behind a dropped line does. (A loopback server that merely stops reading lets
    // its kernel acknowledge whatever fits its usual buffer of a megabyte or more.)
    void SetReceiveBufferSize(int bytes);
    // Every connection goes silent (see TeacherConnection::SetSilent), the ones it takes later
    // too, until it speaks again.
    void GoSilent();
    void SpeakAgain();
    bool IsSilent() const { return mySilent; }

    // The script of the default teacher.
    int Version = 12;
    QString QuizList = QStringLiteral("Algebra;Q1");
    // Sign-in mode and its lines: 2 sends "STLI:" ClassList; 4 sends "LDAP:" LDAPSettings and,
    // when its first field is 0, "LDPL:" DirectoryList.
    int Mode = 1;
    QString ClassList;
    QString LDAPSettings = QStringLiteral("1,1");
    QString DirectoryList;
    // Replies to successive identities ("PSIN", "ALRE", "NOTF", "ERRR:17"); once used up the
    // identity is accepted.
    QStringList SignInReplies;
    // Lines sent after an accepted identity, before the quiz ("STNA:Name", "DSHO:1").
    QStringList BeforeQuiz;
    // Whether the quiz follows an accepted identity (off: the session waits signing in).
    bool SendQuiz = true;
    // The quiz: the records in line form (the sample quiz unless a test says otherwise); sent
    // compressed unless Uncompressed.
    QByteArray QuizRecords;
    bool Uncompressed = false;
    // When set, replaces the whole "QSTR" line and block (hostile or broken blocks).
    QByteArray QuizOverride;
    // Lines sent right after the quiz block in the same write.
    QStringList AfterQuiz;
    // Split every scripted response into pieces of this size (0: one write per response).
    int PieceSize = 0;
    // Send the quiz block no faster than this many bytes per second, as a network link of that
    // speed delivers it (0: as fast as the socket takes it).
    qint64 QuizBytesPerSecond = 0;
    // Close the connection (after responding) once a line with this code has arrived.
    QString CloseAfterCode;

    // A test's own handling of a line: return true when it handled the line itself.
    std::function<bool(TeacherConnection&, const QString& code, const QString& argument)> OnLine;

    QList<TeacherConnection*> Connections() const;
    // The results blocks received on every connection, in order, and those blocks decoded (a
    // block that does not decode is a null entry).
    int BlockCount() const;
    QList<std::shared_ptr<Quiz>> DecodedUploads() const;
    // The lines of every connection, in order of connection.
    QStringList Transcript() const;

signals:
    void LineReceived();

private:
    friend class TeacherConnection;
    void NewConnection();

    bool Listen();

    QTcpServer myServer;
    quint16 myPort = 0;
    QList<TeacherConnection*> myConnections;
    int myReceiveBufferSize = 0;
    bool mySilent = false;
};

// Compresses with zlib at level 1, as the program's record buffers are compressed.
QByteArray Compress(const QByteArray& raw);

} // namespace TestPeers
