#include "session/MsgSocket.h"

#include "peers/ClosedPort.h"
#include "peers/WaitFor.h"

#include <QHostAddress>
#include <QTcpServer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A client MsgSocket joined to a raw server-side socket over loopback.
class MsgSocketTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen(QHostAddress(QHostAddress::LocalHost), 0));
        client.connectToHost(QHostAddress(QHostAddress::LocalHost), server.serverPort());
        ASSERT_TRUE(TestPeers::WaitFor([&] { return server.hasPendingConnections(); }));
        peer.reset(server.nextPendingConnection());
        ASSERT_TRUE(TestPeers::WaitFor([&] { return client.state() == QAbstractSocket::ConnectedState; }));
    }

    QByteArray ReceiveAtPeer(int count)
    {
        QByteArray got;
        TestPeers::WaitFor([&] {
            got += peer->readAll();
            return got.size() >= count;
        });
        return got;
    }

    QTcpServer server;
    MsgSocket client;
    std::unique_ptr<QTcpSocket> peer;
};

TEST_F(MsgSocketTest, WriteLineAppendsCrLfAndNeverSplitsALine)
{
    client.WriteLine(QStringLiteral("PLDR:12"));
    client.WriteLine(QStringLiteral("STNA:Evil\r\nOKAY:"));
    client.WriteLine(QStringLiteral("STNA:J\u00fcrgen"));
    const QByteArray expected = "PLDR:12\r\nSTNA:EvilOKAY:\r\nSTNA:J\xc3\xbcrgen\r\n";
    EXPECT_EQ(ReceiveAtPeer(expected.size()), expected);
}

TEST_F(MsgSocketTest, ReadLineWaitsForCrLfAcrossArrivals)
{
    peer->write("VKSV:7\r\nQIZS:Alg\xc3\xa8");
    peer->flush();
    ASSERT_TRUE(TestPeers::WaitFor([&] { return client.bytesAvailable() > 0; }));
    EXPECT_EQ(client.ReadLine(true), QStringLiteral("VKSV:7"));
    EXPECT_EQ(client.ReadLine(false), QStringLiteral("VKSV:7"));
    EXPECT_EQ(client.ReadLine(false), QString()) << "no complete line yet";
    peer->write("bra;Q1\r\n");
    peer->flush();
    QString line;
    ASSERT_TRUE(TestPeers::WaitFor([&] {
        line = client.ReadLine(false);
        return !line.isEmpty();
    }));
    EXPECT_EQ(line, QStringLiteral("QIZS:Alg\u00e8bra;Q1"));
}

TEST(MsgSocket, ErrorCodesLeaveZeroForNoError)
{
    EXPECT_EQ(MsgSocket().LastErrorCode(), 0);
    const QAbstractSocket::SocketError errors[]
        = { QAbstractSocket::ConnectionRefusedError, QAbstractSocket::RemoteHostClosedError,
              QAbstractSocket::HostNotFoundError, QAbstractSocket::UnknownSocketError };
    for (QAbstractSocket::SocketError error : errors)
        EXPECT_NE(MsgSocket::ErrorCodeFor(error), 0) << error;
}

TEST(MsgSocket, RefusedConnectionRecordsItsCode)
{
    const TestPeers::ClosedPort closed;
    ASSERT_NE(closed.Port(), 0);

    MsgSocket client;
    client.connectToHost(QHostAddress(QHostAddress::LocalHost), closed.Port());
    ASSERT_TRUE(TestPeers::WaitFor([&] { return client.LastErrorCode() != 0; }));
    EXPECT_EQ(client.LastErrorCode(), MsgSocket::ErrorCodeFor(QAbstractSocket::ConnectionRefusedError));
}

} // namespace
