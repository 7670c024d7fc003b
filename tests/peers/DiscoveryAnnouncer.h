#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTimer>
#include <QUdpSocket>

namespace TestPeers {

// The teacher's side of server discovery, on loopback only: announces the offered quizzes
// ("name:id,name:id", or "<%EMPTY%>" when there are none) to 127.0.0.1 at the discovery port, at
// once and then once a period. It does not listen for the client's request: on one host the
// client's listener holds the discovery port, and a second socket sharing it could take the
// announcements meant for the client.
class DiscoveryAnnouncer : public QObject
{
    Q_OBJECT

public:
    // discoveryPort: where the client listens. The announcer sends from an ephemeral port of
    // 127.0.0.1.
    explicit DiscoveryAnnouncer(quint16 discoveryPort);

    // The quizzes offered: name and identifier.
    QList<QPair<QString, QString>> Quizzes;

    QByteArray Announcement() const;
    void AnnounceNow();
    void Start(int periodMs = 1000);
    void Stop();

private:
    quint16 myDiscoveryPort;
    QUdpSocket mySocket;
    QTimer myTimer;
};

// A UDP port of 127.0.0.1 free at the moment of asking, for a test's discovery port.
quint16 FreeLoopbackUdpPort();

} // namespace TestPeers
