#pragma once

#include "session/DiscoveredServer.h"

#include <QHostAddress>
#include <QList>
#include <QUdpSocket>
#include <cstdint>
#include <functional>

// The discovery socket: listens for the quiz servers' announcements on the discovery port, keeps
// one entry per announcing address with the quizzes it offers, and drops servers that announced
// that they offer nothing or fell silent. Bound to IPv4 only, so every sender address is the
// dotted form the start window connects to.
class UDPListener : public QUdpSocket
{
    Q_OBJECT

public:
    static constexpr int kMaxServers = 256;
    static constexpr int kMaxQuizzesPerServer = 256;
    static constexpr int kMaxDatagramSize = 64 * 1024;
    // A server is dropped once it has been silent for longer than this (20 seconds).
    static constexpr int32_t kSilenceTicks = 1200;

    // Binds the discovery port of the settings (Settings::kDefaultDiscoveryPort unless
    // PELLIDOR_DISCOVERY_PORT or the settings file says otherwise).
    explicit UDPListener(QObject* parent = nullptr);
    // Binds the given port; 0 takes any free one (tests).
    explicit UDPListener(quint16 port, QObject* parent = nullptr);

    // The discovery port and request address of the settings (PELLIDOR_DISCOVERY_ADDRESS or
    // "Discovery/Address"): the network's broadcast address unless the setting names an IPv4
    // address.
    static quint16 DiscoveryPort();
    static QHostAddress RequestAddress();
    // The address the listener binds (PELLIDOR_DISCOVERY_BIND_ADDRESS or "Discovery/BindAddress"):
    // any IPv4 address unless the setting names one, so that broadcasts arrive; tests bind to
    // 127.0.0.1 and so listen on no outside interface. A setting that cannot be read takes the
    // default, with a line in the log that says so (Settings::IPv4Address).
    static QHostAddress BindAddress();

    // Sends the one discovery request to the request address; later calls send nothing.
    void SendDiscoveryRequest();

    // Drops every server silent for more than 1200 ticks; true when one was dropped.
    bool PurgeOldServers();

    // The clock in ticks (sixtieths of a second); tests inject their own.
    void SetClock(std::function<int32_t()> clock);

    QList<DiscoveredServer> DiscoveredServers;

signals:
    // The set of servers or of their quizzes changed: the start window rebuilds its list.
    void UpdateMainWindowRequested();

private:
    void Bind(quint16 port);
    void DataAvailable();
    void Error(QAbstractSocket::SocketError error);
    void UpdateMainWindow();
    bool SetQuizzesOffered(DiscoveredServer& server, const QString& announcement);
    int32_t Ticks() const;

    std::function<int32_t()> myClock;
    bool myRequestSent = false;
};
