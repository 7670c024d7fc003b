#include "session/UDPListener.h"

#include "peers/WaitFor.h"
#include "support/LogCapture.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QSettings>
#include <QUdpSocket>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

// A listener on an ephemeral loopback port with a clock the test moves by hand, and announcing
// servers on loopback addresses (127.0.0.1 and 127.0.0.2, both delivering to 127.0.0.1).
class UDPListenerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        listener = std::make_unique<UDPListener>(quint16(0));
        ASSERT_EQ(listener->state(), QAbstractSocket::BoundState);
        listener->SetClock([this] { return now; });
        QObject::connect(listener.get(), &UDPListener::UpdateMainWindowRequested, [this] { ++updates; });
        ASSERT_TRUE(serverA.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0));
        ASSERT_TRUE(serverB.bind(QHostAddress(QStringLiteral("127.0.0.2")), 0));
    }

    void Announce(QUdpSocket& from, const QByteArray& text)
    {
        ASSERT_EQ(from.writeDatagram(text, QHostAddress(QHostAddress::LocalHost), listener->localPort()),
            text.size());
        // Loopback delivery is immediate; wait until the listener has taken it.
        ASSERT_TRUE(TestPeers::WaitFor([&] { return !listener->hasPendingDatagrams(); }));
        TestPeers::RunPendingEvents();
    }

    // "address: name=id name=id | address: ..." for compact comparisons.
    QString Listing() const
    {
        QStringList servers;
        for (const DiscoveredServer& server : listener->DiscoveredServers) {
            QStringList quizzes;
            for (const DiscoveredQuiz& quiz : server.QuizzesOffered)
                quizzes.append(quiz.QuizName + QLatin1Char('=') + quiz.QuizID);
            servers.append(server.RemoteAddress + QStringLiteral(": ") + quizzes.join(QLatin1Char(' ')));
        }
        return servers.join(QStringLiteral(" | "));
    }

    std::unique_ptr<UDPListener> listener;
    QUdpSocket serverA;
    QUdpSocket serverB;
    int32_t now = 5000;
    int updates = 0;
};

TEST_F(UDPListenerTest, AnnouncementsAreReadByTheEntryRules)
{
    const struct
    {
        QByteArray text;
        QString listing;
    } cases[] = {
        { "Algebra:Q1", "127.0.0.1: Algebra=Q1" },
        { "Algebra:Q1,Geometry:Q2", "127.0.0.1: Algebra=Q1 Geometry=Q2" },
        { "Algebra:Q1:extra:more", "127.0.0.1: Algebra=Q1" },
        { "NoColon", "127.0.0.1: NoColon=" },
        { "A:Q1,B:q1", "127.0.0.1: A=Q1" },
        { "A:ab12,B:AB12,C:Q3", "127.0.0.1: A=ab12 C=Q3" },
        { " Spaced : id ", "127.0.0.1:  Spaced = id " },
        { "Alg\xc3\xa8"
          "bre:Q1",
            QStringLiteral("127.0.0.1: Alg\u00e8bre=Q1") },
        { ",", "127.0.0.1: =" },
    };
    for (const auto& c : cases) {
        listener->DiscoveredServers.clear();
        Announce(serverA, c.text);
        EXPECT_EQ(Listing(), c.listing) << c.text.constData();
    }
}

TEST_F(UDPListenerTest, QuizzesAreReplacedKeepingPlaceAndFirstName)
{
    Announce(serverA, "A:Q1,B:Q2");
    Announce(serverA, "B:Q2,C:Q3");
    EXPECT_EQ(Listing(), "127.0.0.1: B=Q2 C=Q3");
    Announce(serverA, "Renamed:Q2,C:Q3");
    EXPECT_EQ(Listing(), "127.0.0.1: B=Q2 C=Q3") << "a quiz keeps its first-announced name";
    Announce(serverA, "Algebra:Q1");
    Announce(serverA, "Geometry:Q1");
    EXPECT_EQ(Listing(), "127.0.0.1: Algebra=Q1");
}

TEST_F(UDPListenerTest, OneEntryPerServerAndUpdatesOnlyOnChange)
{
    Announce(serverA, "A:Q1");
    EXPECT_EQ(updates, 1);
    Announce(serverB, "B:Q2");
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(Listing(), "127.0.0.1: A=Q1 | 127.0.0.2: B=Q2");

    now += 100;
    Announce(serverA, "A:Q1");
    EXPECT_EQ(updates, 2) << "the same announcement only refreshes the time";
    EXPECT_EQ(listener->DiscoveredServers.at(0).TimeCollected, now);
    EXPECT_EQ(listener->DiscoveredServers.at(1).TimeCollected, now - 100);

    // Two datagrams from one new address in one event: the first makes the entry, the second
    // updates it.
    listener->DiscoveredServers.removeAt(1);
    serverB.writeDatagram("B:Q2", QHostAddress(QHostAddress::LocalHost), listener->localPort());
    Announce(serverB, "B:Q2,C:Q3");
    EXPECT_EQ(Listing(), "127.0.0.1: A=Q1 | 127.0.0.2: B=Q2 C=Q3");
}

TEST_F(UDPListenerTest, EmptyAnnouncementRemovesOnlyAKnownServer)
{
    Announce(serverA, "<%EMPTY%>");
    EXPECT_TRUE(listener->DiscoveredServers.isEmpty());
    EXPECT_EQ(updates, 0);
    Announce(serverA, "A:Q1");
    Announce(serverB, "B:Q2");
    Announce(serverA, "<%empty%>");
    EXPECT_EQ(Listing(), "127.0.0.2: B=Q2");
    EXPECT_EQ(updates, 3);
}

TEST_F(UDPListenerTest, RequestsAreIgnoredAndRefreshNothing)
{
    Announce(serverA, "A:Q1");
    const int32_t heard = now;
    now += 600;
    const QByteArray requests[] = { "BrelvoxServerRequest", "xxbrelvoxserverxx", "A:BrelvoxServer" };
    for (const QByteArray& request : requests)
        Announce(serverA, request);
    EXPECT_EQ(Listing(), "127.0.0.1: A=Q1");
    EXPECT_EQ(listener->DiscoveredServers.at(0).TimeCollected, heard);
    EXPECT_EQ(updates, 1);
}

TEST_F(UDPListenerTest, SilentServersAreDroppedAfterTwentySeconds)
{
    Announce(serverA, "A:Q1");
    now += 600;
    Announce(serverB, "B:Q2");
    now += 600; // A last heard exactly 1200 ticks ago
    EXPECT_FALSE(listener->PurgeOldServers());
    EXPECT_EQ(listener->DiscoveredServers.size(), 2);
    now += 1;
    EXPECT_TRUE(listener->PurgeOldServers());
    EXPECT_EQ(Listing(), "127.0.0.2: B=Q2");
    EXPECT_FALSE(listener->PurgeOldServers());

    // A purge during a data event also rebuilds the list, though the datagram changed nothing.
    const int before = updates;
    now += 600;
    Announce(serverA, "A:Q1");
    EXPECT_EQ(Listing(), "127.0.0.1: A=Q1");
    EXPECT_EQ(updates, before + 1);
}

TEST_F(UDPListenerTest, CapsOnServersQuizzesAndDatagrams)
{
    QStringList entries;
    for (int i = 0; i < 300; ++i)
        entries.append(QStringLiteral("Quiz %1:id%1").arg(i));
    Announce(serverA, entries.join(QLatin1Char(',')).toUtf8());
    ASSERT_EQ(listener->DiscoveredServers.size(), 1);
    EXPECT_EQ(listener->DiscoveredServers.at(0).QuizzesOffered.size(), UDPListener::kMaxQuizzesPerServer);

    // A datagram of the largest UDP size is read (its text cut at 64 KiB), not refused whole.
    Announce(serverB, "Big:" + QByteArray(65000, 'x'));
    ASSERT_EQ(listener->DiscoveredServers.size(), 2);
    EXPECT_EQ(listener->DiscoveredServers.at(1).QuizzesOffered.at(0).QuizID.size(), 65000);

    listener->DiscoveredServers.clear();
    for (int i = 0; i < UDPListener::kMaxServers; ++i) {
        DiscoveredServer server;
        server.RemoteAddress = QStringLiteral("10.0.%1.%2").arg(i / 256).arg(i % 256);
        server.TimeCollected = now;
        listener->DiscoveredServers.append(server);
    }
    Announce(serverA, "A:Q1");
    EXPECT_EQ(listener->DiscoveredServers.size(), UDPListener::kMaxServers) << "no entry beyond the cap";
}

TEST(UDPListener, RequestGoesOnceToTheConfiguredAddressAndPort)
{
    QUdpSocket probe;
    ASSERT_TRUE(probe.bind(QHostAddress(QHostAddress::LocalHost), 0));
    qputenv("PELLIDOR_DISCOVERY_PORT", QByteArray::number(probe.localPort()));
    qputenv("PELLIDOR_DISCOVERY_ADDRESS", "127.0.0.1");
    EXPECT_EQ(UDPListener::DiscoveryPort(), probe.localPort());

    UDPListener listener(quint16(0));
    listener.SendDiscoveryRequest();
    listener.SendDiscoveryRequest();
    ASSERT_TRUE(TestPeers::WaitFor([&] { return probe.hasPendingDatagrams(); }));
    const QNetworkDatagram request = probe.receiveDatagram();
    EXPECT_EQ(request.data(), "BrelvoxServerRequest");
    EXPECT_EQ(request.senderPort(), listener.localPort());
    TestPeers::RunPendingEvents();
    EXPECT_FALSE(probe.hasPendingDatagrams()) << "the request is sent only once";
    qunsetenv("PELLIDOR_DISCOVERY_PORT");
}

// The port comes from the settings, and so does the address: every IPv4 address unless the
// setting names one (the tests name 127.0.0.1, so a test run listens on no outside interface),
// read whole as every setting is: blanks around it make it no address.
TEST(UDPListener, DefaultConstructorBindsTheConfiguredPortAndAddress)
{
    const QByteArray savedBind = qgetenv("PELLIDOR_DISCOVERY_BIND_ADDRESS");
    const struct
    {
        const char* setting; // null: not set
        QHostAddress bound;
    } cases[] = {
        { nullptr, QHostAddress(QHostAddress::AnyIPv4) },
        { "127.0.0.1", QHostAddress(QHostAddress::LocalHost) },
        { " 127.0.0.1 ", QHostAddress(QHostAddress::AnyIPv4) },
        { "not an address", QHostAddress(QHostAddress::AnyIPv4) },
        { "::1", QHostAddress(QHostAddress::AnyIPv4) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "not set");
        if (c.setting)
            qputenv("PELLIDOR_DISCOVERY_BIND_ADDRESS", c.setting);
        else
            qunsetenv("PELLIDOR_DISCOVERY_BIND_ADDRESS");
        // The port stays taken by the probe: the listener shares it, as copies of the program
        // on one machine do.
        QUdpSocket probe;
        ASSERT_TRUE(probe.bind(QHostAddress(QHostAddress::LocalHost), 0,
            QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint));
        const quint16 port = probe.localPort();
        qputenv("PELLIDOR_DISCOVERY_PORT", QByteArray::number(port));
        UDPListener listener;
        EXPECT_EQ(listener.localPort(), port);
        EXPECT_EQ(listener.localAddress(), c.bound);
        qunsetenv("PELLIDOR_DISCOVERY_PORT");
    }
    qputenv("PELLIDOR_DISCOVERY_BIND_ADDRESS", savedBind);
}

// The discovery settings as the program reads them, never sent to: a request address that cannot
// be read takes the network's broadcast address, where no test sends. From the environment or
// the settings file, a value is read whole, or the default is taken and told in one line that
// names the setting, its value and the default, however often it is read.
TEST(UDPListener, ADiscoverySettingThatCannotBeReadIsToldAndTakesTheDefault)
{
    const struct
    {
        const char* environment;
        const char* key;
        std::function<QString()> chosen;
    } address { "PELLIDOR_DISCOVERY_ADDRESS", "Discovery/Address",
        [] { return UDPListener::RequestAddress().toString(); } },
        port { "PELLIDOR_DISCOVERY_PORT", "Discovery/Port",
            [] { return QString::number(UDPListener::DiscoveryPort()); } },
        bind { "PELLIDOR_DISCOVERY_BIND_ADDRESS", "Discovery/BindAddress",
            [] { return UDPListener::BindAddress().toString(); } };
    const struct
    {
        const decltype(address)& setting;
        const char* written;
        bool inFile;
        const char* expected;
        // The default taken, named in the line that tells it.
        const char* defaultTold;
    } cases[] = {
        { address, "127.0.0.2", false, "127.0.0.2", nullptr },
        { address, "bogus", false, "255.255.255.255", "255.255.255.255" },
        { address, "127.0.0.1x", false, "255.255.255.255", "255.255.255.255" },
        { address, "", false, "255.255.255.255", "255.255.255.255" },
        { address, "127.0.0.3", true, "127.0.0.3", nullptr },
        { address, "bogus", true, "255.255.255.255", "255.255.255.255" },
        { port, "35261", false, "35261", nullptr },
        { port, "35261x", false, "3526", "3526" },
        { port, "+1", true, "3526", "3526" },
        { bind, "127.0.0.1", false, "127.0.0.1", nullptr },
        { bind, "localhost", false, "0.0.0.0", "0.0.0.0" },
    };
    // The environment as the tests' main left it, given back at the end.
    std::vector<std::pair<const char*, std::optional<QByteArray>>> saved;
    for (const char* name : { address.environment, port.environment, bind.environment })
        saved.emplace_back(
            name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
    const QString file = QSettings(QStringLiteral("Pellidor"), QStringLiteral("Pellidor")).fileName();
    for (const auto& c : cases) {
        const QString key = QString::fromLatin1(c.setting.key);
        const QString source
            = c.inFile ? key + QStringLiteral(" in ") + file : QString::fromLatin1(c.setting.environment);
        SCOPED_TRACE(QStringLiteral("%1 \"%2\"").arg(source, QString::fromUtf8(c.written)).toStdString());
        if (c.inFile) {
            qunsetenv(c.setting.environment);
            QSettings(QStringLiteral("Pellidor"), QStringLiteral("Pellidor"))
                .setValue(key, QString::fromUtf8(c.written));
        } else {
            qputenv(c.setting.environment, c.written);
        }
        LogCapture log;
        EXPECT_EQ(c.setting.chosen(), QString::fromLatin1(c.expected));
        EXPECT_EQ(c.setting.chosen(), QString::fromLatin1(c.expected));
        const QString told = QStringLiteral("the setting %1 is \"%2\", which is no ")
                                 .arg(source, QString::fromUtf8(c.written));
        EXPECT_EQ(log.All().count(told), c.defaultTold ? 1 : 0) << log.All().toStdString();
        if (c.defaultTold) {
            EXPECT_TRUE(log.All().contains(
                QStringLiteral("; its default, %1, is used.").arg(QLatin1String(c.defaultTold))))
                << log.All().toStdString();
        }
        QSettings(QStringLiteral("Pellidor"), QStringLiteral("Pellidor")).remove(key);
    }
    for (const auto& [name, value] : saved) {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
}

} // namespace
