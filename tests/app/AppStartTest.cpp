// Start-up and shut-down of the application object: the "--connect=" option, the open handler's
// two roads, the discovery request and the delete pool.
#include "AppFixture.h"
#include "app/winMainWindow.h"
#include "peers/WaitFor.h"
#include "session/UDPListener.h"
#include "support/FrontWindow.h"
#include "support/Named.h"
#include "ui/CPListbox.h"
#include "util/DeletePool.h"
#include "util/General.h"
#include "util/TemporaryFolder.h"

#include <QDir>
#include <QFile>
#include <QNetworkDatagram>
#include <QTemporaryDir>
#include <QUdpSocket>

namespace {

TEST(ConnectOption, ParsedAsTheCommandLineGivesIt)
{
    const struct
    {
        const char* commandLine;
        // Separate from the address, because an option with nothing behind it counts as found:
        // "--connect=" gives true with an empty address.
        bool found;
        const char* address;
        const char* quizID;
    } cases[] = {
        { "pellidor", false, "", "" },
        { "pellidor --connect=10.0.0.5", true, "10.0.0.5", "" },
        { "pellidor --connect=10.0.0.5:8080/42", true, "10.0.0.5", "42" },
        { "pellidor --connect=host/a/b", true, "host", "a" },
        { "pellidor --connect=host/", true, "host", "" },
        { "pellidor --connect=host and more words", true, "host", "" },
        { "pellidor --CONNECT=Host/Q1", true, "Host", "Q1" },
        { "pellidor xx--connect=glued/Q2", true, "glued", "Q2" },
        { "pellidor --connect=first/A --connect=second/B", true, "first", "A" },
        { "pellidor --connect=abc123", true, "abc123", "" },
        { "pellidor --connect=", true, "", "" },
        { "pellidor --connect= host", true, "", "" },
        { "pellidor --connect=host:4000", true, "host", "" },
    };
    for (const auto& c : cases) {
        const PellidorApp::ConnectOption option
            = PellidorApp::ParseConnectOption(QString::fromUtf8(c.commandLine));
        // The command line is streamed so that a failure names its row, and EXPECT lets the
        // remaining rows run.
        EXPECT_EQ(option.found, c.found) << c.commandLine;
        EXPECT_EQ(option.address, QString::fromUtf8(c.address)) << c.commandLine;
        EXPECT_EQ(option.quizID, QString::fromUtf8(c.quizID)) << c.commandLine;
    }
}

using AppStart = AppFixture;

TEST_F(AppStart, WithoutTheOptionTheStartWindowIsShown)
{
    // Puts the flags in a known state, so that the last check depends on Event_Open and not on an
    // earlier test.
    General::SetVersionFlags(0);
    App().Event_Open(QStringLiteral("pellidor"));

    winMainWindow* start = FrontWindow<winMainWindow>();
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(start->isVisible());
    EXPECT_NE(PellidorGlobal::TheUDPListener(), nullptr);
    EXPECT_TRUE(routes.calls.isEmpty());
    EXPECT_TRUE(General::IsMacOSX) << "the open handler sets the version flags";
}

TEST_F(AppStart, TheOptionMakesASessionAndShowsTheConnectingWindowOnly)
{
    // The trailing "-x" checks that the value stops at the blank: the ID must arrive as "42", not
    // as "42 -x".
    App().Event_Open(QStringLiteral("pellidor --connect=10.0.0.5:8080/42 -x"));

    EXPECT_EQ(FrontWindow<winMainWindow>(), nullptr) << "no start window on this road";
    // The port in the option is never used: the session port is the setting's.
    EXPECT_EQ(routes.calls, QStringList { QStringLiteral("connecting:10.0.0.5|42") });
    EXPECT_NE(PellidorGlobal::TheUDPListener(), nullptr) << "discovery runs also when connecting at once";
}

// The start window's field sends letters and digits alone to ShowInternetQuiz(). On the command
// line the same text is an address, so it goes to ConnectToQuiz() with an empty ID and nothing
// follows the bar.
TEST_F(AppStart, LettersAndDigitsOnTheCommandLineStillMakeASession)
{
    App().Event_Open(QStringLiteral("pellidor --connect=abc123"));
    EXPECT_EQ(routes.calls, QStringList { QStringLiteral("connecting:abc123|") });
}

// The probe holds the discovery port of 127.0.0.1 alone, so the listener cannot bind it: the start
// goes on, and the one request still goes out (from a port of its own).
TEST_F(AppStart, OneDiscoveryRequestGoesOutEvenWhenThePortCannotBeBound)
{
    QUdpSocket probe;
    // Port 0 lets the system choose a free port, which is then handed to the listener as its
    // discovery port.
    ASSERT_TRUE(probe.bind(QHostAddress(QHostAddress::LocalHost), 0, QAbstractSocket::DontShareAddress));
    // SetUp() has released any earlier listener, so these values must be in place before
    // Event_Open makes the new one.
    qputenv("PELLIDOR_DISCOVERY_PORT", QByteArray::number(probe.localPort()));
    qputenv("PELLIDOR_DISCOVERY_ADDRESS", "127.0.0.1");

    App().Event_Open(QStringLiteral("pellidor --connect=127.0.0.1/Q1"));
    ASSERT_NE(PellidorGlobal::TheUDPListener(), nullptr);
    EXPECT_NE(PellidorGlobal::TheUDPListener()->localPort(), probe.localPort());
    QList<QByteArray> received;
    // Empties the probe's queue into received, and returns whether anything has arrived so far,
    // not just in this call. That lets it serve as a condition to poll.
    const auto collect = [&] {
        while (probe.hasPendingDatagrams())
            received.append(probe.receiveDatagram().data());
        return !received.isEmpty();
    };
    // The start's own request must be in before the second one is asked for, or the two could not
    // be told apart.
    EXPECT_TRUE(TestPeers::WaitFor(collect, 5000));
    // The listener sends nothing more, whoever asks. A request it sent would be in the probe's
    // queue before the marker sent after it: loopback delivers each datagram as it is written.
    PellidorGlobal::TheUDPListener()->SendDiscoveryRequest();
    QUdpSocket marker;
    marker.writeDatagram(
        QByteArrayLiteral("marker"), QHostAddress(QHostAddress::LocalHost), probe.localPort());
    // The result of collect() is ignored because received already holds the first request; only
    // the marker may end this wait.
    EXPECT_TRUE(TestPeers::WaitFor([&] {
        collect();
        return received.contains(QByteArrayLiteral("marker"));
    }));
    received.removeAll(QByteArrayLiteral("marker"));
    qunsetenv("PELLIDOR_DISCOVERY_PORT");

    // Compares the whole list, so a second request queued ahead of the marker would fail here as
    // an extra entry.
    EXPECT_EQ(received, QList<QByteArray> { QByteArrayLiteral("BrelvoxServerRequest") });
    EXPECT_EQ(routes.calls, QStringList { QStringLiteral("connecting:127.0.0.1|Q1") }) << "the start goes on";
}

TEST_F(AppStart, AnnouncementsReachTheOpenStartWindow)
{
    QUdpSocket free;
    ASSERT_TRUE(free.bind(QHostAddress(QHostAddress::LocalHost), 0));
    const quint16 port = free.localPort();
    // The socket was needed only to find an unused port number; closing it frees the port for the
    // listener to bind.
    free.close();
    qputenv("PELLIDOR_DISCOVERY_PORT", QByteArray::number(port));
    App().Event_Open(QStringLiteral("pellidor"));
    // Removed before the first assertion that can leave the test early, so the port is not passed
    // on to later tests.
    qunsetenv("PELLIDOR_DISCOVERY_PORT");
    winMainWindow* start = FrontWindow<winMainWindow>();
    ASSERT_NE(start, nullptr);

    QUdpSocket teacher;
    ASSERT_TRUE(teacher.bind(QHostAddress(QHostAddress::LocalHost), 0));
    // One datagram offers two quizzes, as name and ID pairs parted by a comma, so the list must
    // reach two rows.
    teacher.writeDatagram(
        QByteArrayLiteral("Algebra:Q1,Geometry:Q2"), QHostAddress(QHostAddress::LocalHost), port);
    EXPECT_TRUE(
        TestPeers::WaitFor([&] { return Named<CPListbox>(start, "lstQuizzes")->ListCount() == 2; }, 5000));
    EXPECT_EQ(Named<CPListbox>(start, "lstQuizzes")->Cell(1, 0), QStringLiteral("Geometry"));
    // The address is not in the announcement's text; it has to come from the datagram's sender.
    EXPECT_EQ(Named<CPListbox>(start, "lstQuizzes")->Cell(1, 1), QStringLiteral("127.0.0.1"));
}

TEST_F(AppStart, CloseDeletesThePoolsFilesInsideThePrivateFolderOnly)
{
    // The returned object lives until the test ends, so the file's disappearance can only be the
    // work of Event_Close.
    auto kept = General::CreateTempFile(QStringLiteral("movie.mov"));
    ASSERT_NE(kept, nullptr);
    const QString inside = kept->fileName();
    kept->close();
    auto gone = General::CreateTempFile(QStringLiteral("already-gone.mov"));
    const QString alreadyGone = gone->fileName();
    gone->close();
    // Leaves a name in the pool whose file no longer exists when the pool is worked through.
    QFile::remove(alreadyGone);

    // Removes its directory when the test ends, which cleans up the file that Event_Close has to
    // spare.
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("students-own.txt"));
    {
        // The inner scope closes the file, so its content is written and no handle is open when
        // Event_Close runs.
        QFile file(outside);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    // Taken before Event_Close, so the later check looks at the folder that was really in use.
    const QString folder = TemporaryFolder::Path();

    // The order matters: the file that must be deleted comes last, so its removal also shows that
    // the empty name, the missing file and the outside file before it did not stop the run.
    DeletePool::Append(QString());
    DeletePool::Append(alreadyGone);
    DeletePool::Append(outside);
    DeletePool::Append(inside);
    App().Event_Close();

    EXPECT_FALSE(QFile::exists(inside));
    EXPECT_TRUE(QFile::exists(outside)) << "nothing outside the private folder is deleted";
    EXPECT_FALSE(QDir(folder).exists()) << "the private folder goes too";
    EXPECT_TRUE(DeletePool::Entries().contains(inside)) << "the pool itself is not emptied";
}

} // namespace
