/*
 * Binds without listening, so a connection attempt to the port gets refused.
 */
#include "peers/ClosedPort.h"

#include <QHostAddress>

namespace TestPeers {

ClosedPort::ClosedPort()
{
    mySocket.bind(QHostAddress(QHostAddress::LocalHost), 0);
}

quint16 ClosedPort::Port() const
{
    return mySocket.localPort();
}

} // namespace TestPeers
