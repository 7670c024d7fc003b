/*
 * Serves registered pages over HTTP on a free loopback port. The constructor listens and collects
 * each connection's bytes until the request's headers are whole; Answer then looks the target up
 * among the hanging paths and the pages, and writes one response or none. Pages, redirects and
 * hanging paths can be added while it runs, as they are looked up per request.
 */
#include "peers/LocalWebHost.h"

#include <QTcpSocket>

namespace TestPeers {

LocalWebHost::LocalWebHost()
{
    myServer.listen(QHostAddress::LocalHost);
    connect(&myServer, &QTcpServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so all are taken.
        while (QTcpSocket* socket = myServer.nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
                // A request may arrive in pieces, so the bytes so far are kept on the socket.
                QByteArray request = socket->property("request").toByteArray() + socket->readAll();
                socket->setProperty("request", request);
                // The blank line ends the headers; a body is not waited for. The answered flag
                // keeps bytes that come later from causing a second answer.
                if (request.contains("\r\n\r\n") && !socket->property("answered").toBool()) {
                    socket->setProperty("answered", true);
                    Answer(socket, request);
                }
            });
        }
    });
}

void LocalWebHost::AddPage(const QString& path, const QByteArray& body, const QByteArray& contentType,
    const QList<QByteArray>& headers)
{
    myPages.insert(path, { body, contentType, headers });
}

void LocalWebHost::AddRedirect(const QString& path, const QString& location, int status)
{
    myPages.insert(path, { QByteArray(), QByteArray(), { "Location: " + location.toUtf8() }, status });
}

void LocalWebHost::AddHangingPath(const QString& path)
{
    myHangingPaths.insert(path);
}

QString LocalWebHost::Address(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:") + QString::number(Port()) + path;
}

void LocalWebHost::Answer(QTcpSocket* socket, const QByteArray& request)
{
    const QList<QByteArray> requestLine = request.left(request.indexOf("\r\n")).split(' ');
    const QString target = QString::fromLatin1(requestLine.value(1));
    Requests.append(target);
    const QString path = target.section(QLatin1Char('?'), 0, 0);
    // The request is already recorded; the socket stays open without an answer until the client
    // closes it.
    if (myHangingPaths.contains(path))
        return;
    QByteArray response;
    // A page given for the whole target (its query too) comes before the one given for its path.
    auto page = myPages.constFind(target);
    if (page == myPages.constEnd())
        page = myPages.constFind(path);
    // Only GET finds a page: a POST to a known path gets the 404.
    if (requestLine.value(0) == "GET" && page != myPages.constEnd()) {
        response = "HTTP/1.1 " + QByteArray::number(page->status)
            + (page->status == 200 ? " OK" : " Redirect") + "\r\n";
        if (!page->contentType.isEmpty())
            response += "Content-Type: " + page->contentType + "\r\n";
        for (const QByteArray& header : page->headers)
            response += header + "\r\n";
        response += "Content-Length: " + QByteArray::number(page->body.size())
            + "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" + page->body;
    } else {
        const QByteArray body = "<html><head><title>Not found</title></head><body>Not found</body></html>";
        response = "HTTP/1.1 404 Not Found\r\nContent-Type: text/html\r\nContent-Length: "
            + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }
    socket->write(response);
    // Lets the written bytes go out before closing; the disconnected signal then deletes the
    // socket.
    socket->disconnectFromHost();
}

} // namespace TestPeers
