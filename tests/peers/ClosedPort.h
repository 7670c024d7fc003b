#pragma once

#include <QTcpSocket>

namespace TestPeers {

// A port on 127.0.0.1 that refuses every connection for as long as the object lives: a TCP socket
// bound to port 0 (the system picks a free port, read back here) that never listens. Holding the
// port keeps anything else from taking it meanwhile, which a port found free and let go again
// could not promise.
class ClosedPort
{
public:
    ClosedPort();

    quint16 Port() const;

private:
    QTcpSocket mySocket;
};

} // namespace TestPeers
