/*
 * Sends the current quiz list as a UDP datagram, on request or from the timer that Start sets
 * going and Stop ends. The text is built anew for each datagram, so a change to Quizzes shows in
 * the next.
 */
#include "peers/DiscoveryAnnouncer.h"

namespace TestPeers {

DiscoveryAnnouncer::DiscoveryAnnouncer(quint16 discoveryPort)
    : myDiscoveryPort(discoveryPort)
{
    mySocket.bind(QHostAddress(QHostAddress::LocalHost), 0);
    connect(&myTimer, &QTimer::timeout, this, &DiscoveryAnnouncer::AnnounceNow);
}

QByteArray DiscoveryAnnouncer::Announcement() const
{
    if (Quizzes.isEmpty())
        return QByteArrayLiteral("<%EMPTY%>");
    QStringList entries;
    for (const auto& quiz : Quizzes)
        entries.append(quiz.first + QLatin1Char(':') + quiz.second);
    return entries.join(QLatin1Char(',')).toUtf8();
}

void DiscoveryAnnouncer::AnnounceNow()
{
    mySocket.writeDatagram(Announcement(), QHostAddress(QHostAddress::LocalHost), myDiscoveryPort);
}

void DiscoveryAnnouncer::Start(int periodMs)
{
    // The timer first fires after a full period, hence the send here.
    AnnounceNow();
    myTimer.start(periodMs);
}

void DiscoveryAnnouncer::Stop()
{
    myTimer.stop();
}

quint16 FreeLoopbackUdpPort()
{
    // The probe closes on return, which leaves the port for the caller to bind.
    QUdpSocket probe;
    probe.bind(QHostAddress(QHostAddress::LocalHost), 0);
    return probe.localPort();
}

} // namespace TestPeers
