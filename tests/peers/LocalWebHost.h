#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTcpServer>

namespace TestPeers {

// A small web server on 127.0.0.1 and a port of its own, for the web views: it answers GET
// requests for the pages it was given (HTTP/1.1, one request per connection) and 404 for
// anything else, and records the paths asked for.
class LocalWebHost : public QObject
{
    Q_OBJECT

public:
    LocalWebHost();

    // The response to a GET of path ("/quiz.html"): the body, its type and further header lines
    // ("Content-Disposition: attachment", each ending without CR LF). A path with a query
    // ("/quiz.php?id=A1") answers that target alone, before the page of its bare path.
    void AddPage(const QString& path, const QByteArray& body,
        const QByteArray& contentType = "text/html; charset=utf-8", const QList<QByteArray>& headers = {});
    // A GET of path (or of the whole target, as above) answers status with a Location header
    // naming location and no body: a redirect the web view follows by itself.
    void AddRedirect(const QString& path, const QString& location, int status = 302);
    // A GET of path (with any query) is recorded and never answered: the connection stays open,
    // as a server that hangs leaves it, until the client gives up.
    void AddHangingPath(const QString& path);
    // "http://127.0.0.1:<port>" followed by path.
    QString Address(const QString& path) const;
    quint16 Port() const { return myServer.serverPort(); }

    // The paths requested so far, in order (with their query).
    QStringList Requests;

private:
    struct Response
    {
        QByteArray body;
        QByteArray contentType;
        QList<QByteArray> headers;
        int status = 200;
    };
    void Answer(QTcpSocket* socket, const QByteArray& request);

    QTcpServer myServer;
    QHash<QString, Response> myPages;
    QSet<QString> myHangingPaths;
};

} // namespace TestPeers
