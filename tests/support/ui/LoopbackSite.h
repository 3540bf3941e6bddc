#pragma once

#include <QHash>
#include <QSet>
#include <QTcpServer>
#include <QUdpSocket>

namespace lumvane::test {

// A web site on this computer that also notices whatever else knocks at its port.
class LoopbackSite {
public:
    LoopbackSite();

    QHash<QByteArray, QByteArray> pages; // by path
    QSet<QByteArray> cut; // paths whose page ends before the length that its answer promised
    int connections = 0;

    QString port() const { return QString::number(m_server.serverPort()); }
    QString address(const QString& path = {}) const { return "http://localhost:" + port() + path; }
    bool wasReached() const { return connections > 0 || m_datagrams.hasPendingDatagrams(); }

private:
    void answer(QTcpSocket* socket) const;

    QTcpServer m_server;
    QUdpSocket m_datagrams;
};

} // namespace lumvane::test
