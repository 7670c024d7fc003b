/*
 * Keeps a live list of quiz servers from the datagrams they announce themselves with. Each
 * datagram is matched to an entry by its sender's address, which is added, refreshed or removed,
 * and its text is then split into quizzes matched by identifier. Silent servers are purged after
 * each batch, and listeners get one signal if anything changed. Ages are measured in ticks of a
 * replaceable clock, so the stamps and the purge must read the same one.
 */
#include "session/UDPListener.h"

#include "session/MsgSocket.h"
#include "util/Settings.h"

#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QStringList>
#include <QtDebug>

namespace {

const QString kEmptyAnnouncement = QStringLiteral("<%EMPTY%>");
const QString kRequestText = QStringLiteral("BrelvoxServerRequest");
const QString kRequestMarker = QStringLiteral("BrelvoxServer");

int32_t SystemTicks()
{
    // The timer starts on the first call, so ticks count from there: 1000 ms give 60, and 20000 ms
    // give 1200, which is kSilenceTicks.
    static QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return static_cast<int32_t>(started.elapsed() * 60 / 1000);
}

// The identifier of one announcement entry: the text between the first and the second ":"
// (found in place: announcements come often, with many entries).
QString EntryID(const QString& entry)
{
    // For "Algebra:42:x" first is 7 and second is 10, so mid(8, 2) gives "42". Without a second
    // colon the length -1 takes the rest; without any colon the identifier is empty.
    const qsizetype first = entry.indexOf(QLatin1Char(':'));
    if (first < 0)
        return QString();
    const qsizetype second = entry.indexOf(QLatin1Char(':'), first + 1);
    return entry.mid(first + 1, second < 0 ? -1 : second - first - 1);
}

// The name of one announcement entry: the text before the first ":".
QString EntryName(const QString& entry)
{
    const qsizetype first = entry.indexOf(QLatin1Char(':'));
    return first < 0 ? entry : entry.left(first);
}

} // namespace

UDPListener::UDPListener(QObject* parent)
    : UDPListener(DiscoveryPort(), parent)
{ }

UDPListener::UDPListener(quint16 port, QObject* parent)
    : QUdpSocket(parent)
    , myClock(SystemTicks)
{
    connect(this, &QUdpSocket::readyRead, this, &UDPListener::DataAvailable);
    connect(this, &QAbstractSocket::errorOccurred, this, &UDPListener::Error);
    Bind(port);
}

quint16 UDPListener::DiscoveryPort()
{
    return Settings::Port(
        "PELLIDOR_DISCOVERY_PORT", QStringLiteral("Discovery/Port"), Settings::kDefaultDiscoveryPort);
}

QHostAddress UDPListener::RequestAddress()
{
    return QHostAddress(Settings::IPv4Address("PELLIDOR_DISCOVERY_ADDRESS",
        QStringLiteral("Discovery/Address"), QStringLiteral("255.255.255.255")));
}

QHostAddress UDPListener::BindAddress()
{
    return QHostAddress(Settings::IPv4Address("PELLIDOR_DISCOVERY_BIND_ADDRESS",
        QStringLiteral("Discovery/BindAddress"), QStringLiteral("0.0.0.0")));
}

void UDPListener::Bind(quint16 port)
{
    // Several copies of the program on one machine share the port, as they would on a lab Mac.
    bind(BindAddress(), port, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint);
}

void UDPListener::SendDiscoveryRequest()
{
    if (myRequestSent)
        return;
    myRequestSent = true;
    writeDatagram(kRequestText.toUtf8(), RequestAddress(), DiscoveryPort());
}

void UDPListener::SetClock(std::function<int32_t()> clock)
{
    // An empty function brings back SystemTicks, so myClock can be called without a check.
    myClock = clock ? std::move(clock) : std::function<int32_t()>(SystemTicks);
}

int32_t UDPListener::Ticks() const
{
    return myClock();
}

void UDPListener::DataAvailable()
{
    bool changed = false;
    // Reads until nothing is pending, since Qt does not emit readyRead again while a datagram is
    // left unread.
    while (hasPendingDatagrams()) {
        // A buffer of the datagram's own size rather than the largest a datagram may have.
        const qint64 pending = pendingDatagramSize();
        const QNetworkDatagram datagram
            = receiveDatagram(pending >= 0 && pending < kMaxDatagramSize ? pending : kMaxDatagramSize);
        const QString text = QString::fromUtf8(datagram.data());
        // Requests sent by listeners, this one included, can arrive on the same port; their text
        // contains the marker, so they are not taken for announcements.
        if (text.contains(kRequestMarker, Qt::CaseInsensitive))
            continue;

        // An IPv4 address in its IPv6-mapped form is turned into the dotted one, so that a server
        // has a single key in the list.
        QHostAddress sender = datagram.senderAddress();
        bool isV4 = false;
        const quint32 v4 = sender.toIPv4Address(&isV4);
        if (isV4)
            sender = QHostAddress(v4);
        const QString address = sender.toString();
        const bool isEmpty = text.compare(kEmptyAnnouncement, Qt::CaseInsensitive) == 0;

        int found = -1;
        for (int i = 0; i < DiscoveredServers.size(); ++i) {
            if (DiscoveredServers.at(i).RemoteAddress.compare(address, Qt::CaseInsensitive) == 0) {
                found = i;
                break;
            }
        }
        if (found >= 0) {
            DiscoveredServer& server = DiscoveredServers[found];
            // Stamped even when the offer is unchanged: repeating an announcement keeps the server
            // listed without a rebuild.
            server.TimeCollected = Ticks();
            if (isEmpty) {
                // The reference taken above is invalid from here on.
                DiscoveredServers.removeAt(found);
                changed = true;
            } else if (SetQuizzesOffered(server, text)) {
                changed = true;
            }
        } else if (!isEmpty && DiscoveredServers.size() < kMaxServers) {
            // A new server is taken only while there is room; an empty announcement from an
            // unknown address changes nothing.
            DiscoveredServer server;
            server.RemoteAddress = address;
            server.TimeCollected = Ticks();
            SetQuizzesOffered(server, text);
            DiscoveredServers.append(server);
            changed = true;
        }
    }
    // Called on its own line so that the purge runs even when changed is already true.
    const bool purged = PurgeOldServers();
    if (changed || purged)
        UpdateMainWindow();
}

void UDPListener::Error(QAbstractSocket::SocketError error)
{
    qDebug().noquote() << QStringLiteral("Brelvox Pellidor UDP Error ")
            + QString::number(MsgSocket::ErrorCodeFor(error));
}

bool UDPListener::PurgeOldServers()
{
    // At tick 5000 the limit is 3800: a server stamped 3800 stays, one stamped 3799 goes. The
    // subtraction is done in 64 bits so that it cannot overflow.
    const int64_t oldest = static_cast<int64_t>(Ticks()) - kSilenceTicks;
    bool removed = false;
    // Runs backwards so that a removal does not shift entries still to be looked at.
    for (qsizetype i = DiscoveredServers.size() - 1; i >= 0; --i) {
        if (DiscoveredServers.at(i).TimeCollected < oldest) {
            DiscoveredServers.removeAt(i);
            removed = true;
        }
    }
    return removed;
}

void UDPListener::UpdateMainWindow()
{
    emit UpdateMainWindowRequested();
}

bool UDPListener::SetQuizzesOffered(DiscoveredServer& server, const QString& announcement)
{
    // ids runs parallel to entries, index for index. With quizzes 1 and 2 known, "B:2,C:3" removes
    // 1, keeps 2 as it stands and appends 3.
    const QStringList entries = announcement.split(QLatin1Char(','));
    QStringList ids;
    ids.reserve(entries.size());
    for (const QString& entry : entries)
        ids.append(EntryID(entry));

    bool changed = false;
    // Withdrawn quizzes go first, which makes room under kMaxQuizzesPerServer for the new ones.
    for (qsizetype i = server.QuizzesOffered.size() - 1; i >= 0; --i) {
        if (!ids.contains(server.QuizzesOffered.at(i).QuizID, Qt::CaseInsensitive)) {
            server.QuizzesOffered.removeAt(i);
            changed = true;
        }
    }
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString& id = ids.at(i);
        if (server.HasQuiz(id) || server.QuizzesOffered.size() >= kMaxQuizzesPerServer)
            continue;
        DiscoveredQuiz quiz;
        quiz.QuizName = EntryName(entries.at(i));
        quiz.QuizID = id;
        server.QuizzesOffered.append(quiz);
        changed = true;
    }
    return changed;
}
