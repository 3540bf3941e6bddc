/*
 * Serves the pages of a hash over HTTP on the loopback address, one answer per connection, and
 * counts the connections. A UDP socket on the same port number collects datagrams, so wasReached()
 * notices those too. Sockets of cut pages stay open in m_held until endCut().
 */
#include "support/ui/LoopbackSite.h"

#include <QTcpSocket>

namespace lumvane::test {

LoopbackSite::LoopbackSite()
{
    m_server.listen(QHostAddress::LocalHost);
    // Must follow listen(), which picks the port.
    m_datagrams.bind(QHostAddress::LocalHost, m_server.serverPort());
    QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
        ++connections;
        QTcpSocket* socket = m_server.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] { answer(socket); });
    });
}

void LoopbackSite::answer(QTcpSocket* socket)
{
    // peek leaves the bytes in place, so a request that arrives in pieces is read whole once its
    // blank line is there.
    if (!socket->peek(socket->bytesAvailable()).contains("\r\n\r\n"))
        return;
    // "GET /a.js HTTP/1.1" split at spaces has "/a.js" at 1.
    const QByteArray path = socket->readAll().split(' ').value(1);
    const QByteArray body = pages.value(path, "Nothing here.");
    // A cut page of 100 bytes promises 200.
    socket->write("HTTP/1.1 " + QByteArray(pages.contains(path) ? "200 OK" : "404 Not Found")
                  + "\r\nAccess-Control-Allow-Origin: *\r\nContent-Type: "
                  + (path.endsWith(".js") ? "text/javascript" : "text/html") + "; charset=utf-8\r\nContent-Length: "
                  + QByteArray::number(body.size() * (cut.contains(path) ? 2 : 1)) + "\r\nConnection: close\r\n\r\n"
                  + body);
    if (cut.contains(path))
        m_held << socket;
    else
        socket->disconnectFromHost();
}

void LoopbackSite::endCut()
{
    // A socket may have been deleted since it was held; its QPointer is then null.
    for (const QPointer<QTcpSocket>& socket : std::exchange(m_held, {}))
        if (socket)
            socket->disconnectFromHost();
}

} // namespace lumvane::test
