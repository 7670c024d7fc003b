// Arbitrary discovery datagrams from two servers on loopback, read by the discovery listener,
// with the clock moved between them. The input is a sequence of datagrams, each a header byte
// (low bit: which server sends it; the other bits: how many seconds pass before it) and a length
// byte, then that many bytes. Nothing may crash, and the listener's promises must hold: one entry
// per server address, no two quizzes of a server with the same identifier, no entry without a
// quiz, within its caps, and no server kept that has been silent for more than 20 seconds.
#include "InvariantCount.h"
#include "PlantedFaultFromEnvironment.h"
#include "session/UDPListener.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QNetworkProxy>
#include <QStringView>
#include <QUdpSocket>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

QCoreApplication& application()
{
    static int argc = 1;
    static char name[] = "discovery_fuzzer";
    static char* argv[] = { name, nullptr };
    static QCoreApplication* app = [] {
        // Socket errors are only logged; they would flood the fuzzer's output.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        // The listener hears loopback only.
        qputenv("PELLIDOR_DISCOVERY_BIND_ADDRESS", "127.0.0.1");
        // Loopback goes through no proxy: asking the system's proxy configuration for each new
        // socket (on a thread of its own) took a share of every run.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        return QCoreApplication::instance() ? QCoreApplication::instance() : new QCoreApplication(argc, argv);
    }();
    return *app;
}

// Two announcing servers on loopback addresses that both deliver to 127.0.0.1.
QUdpSocket& sender(int which)
{
    static QUdpSocket* senders[2] = { nullptr, nullptr };
    if (!senders[which]) {
        senders[which] = new QUdpSocket;
        check(senders[which]->bind(
            QHostAddress(which == 0 ? QStringLiteral("127.0.0.1") : QStringLiteral("127.0.0.2")), 0));
    }
    return *senders[which];
}

// Whether two of the texts are the same but for case. Sorted views, kept from one call to the
// next: sets of lowered copies made this check a third of every run.
bool hasDuplicate(std::vector<QStringView>& texts)
{
    const auto lessIgnoringCase
        = [](QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) < 0; };
    std::sort(texts.begin(), texts.end(), lessIgnoringCase);
    return std::adjacent_find(texts.begin(), texts.end(), [](QStringView a, QStringView b) {
        return a.compare(b, Qt::CaseInsensitive) == 0;
    }) != texts.end();
}

void checkInvariants(const UDPListener& listener, int32_t now)
{
    static std::vector<QStringView> addresses;
    static std::vector<QStringView> ids;
    check(listener.DiscoveredServers.size() <= UDPListener::kMaxServers);
    addresses.clear();
    for (const DiscoveredServer& server : listener.DiscoveredServers) {
        addresses.push_back(server.RemoteAddress);
        check(!server.QuizzesOffered.isEmpty());
        check(server.QuizzesOffered.size() <= UDPListener::kMaxQuizzesPerServer);
        check(static_cast<int64_t>(now) - server.TimeCollected <= UDPListener::kSilenceTicks);
        ids.clear();
        for (const DiscoveredQuiz& quiz : server.QuizzesOffered) {
            ids.push_back(quiz.QuizID);
            check(!quiz.QuizID.contains(QLatin1Char(',')) && !quiz.QuizID.contains(QLatin1Char(':')));
            check(!quiz.QuizName.contains(QLatin1Char(',')) && !quiz.QuizName.contains(QLatin1Char(':')));
        }
        check(!hasDuplicate(ids));
    }
    check(!hasDuplicate(addresses));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InvariantCount::Input();
    application();
    UDPListener listener(quint16(0));
    check(listener.state() == QAbstractSocket::BoundState);
    int32_t now = 100000;
    listener.SetClock([&now] { return now; });
    const QHostAddress to(QHostAddress::LocalHost);

    size_t at = 0;
    while (at + 2 <= size) {
        const uint8_t header = data[at];
        const size_t length = std::min<size_t>(data[at + 1], size - at - 2);
        const QByteArray datagram(
            reinterpret_cast<const char*>(data + at + 2), static_cast<qsizetype>(length));
        at += 2 + length;

        now += (header >> 1) * 60;
        if (sender(header & 1).writeDatagram(datagram, to, listener.localPort()) != datagram.size())
            continue;
        // Loopback has the datagram waiting as soon as it is sent (the event loop is the fallback
        // should it be late). The listener reads what waits when its socket tells it so; telling
        // it here spares a turn of the event loop for every datagram.
        QDeadlineTimer deadline(1000);
        while (!listener.hasPendingDatagrams() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
        if (listener.hasPendingDatagrams())
            emit listener.readyRead();
        check(!listener.hasPendingDatagrams());
        InvariantCount::Reached();
        checkInvariants(listener, now);
    }
    // The start window's timer purges on its own, too.
    now += (at < size ? data[at] : 0) * 60;
    listener.PurgeOldServers();
    checkInvariants(listener, now);
    return 0;
}
