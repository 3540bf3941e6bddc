#pragma once

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

namespace lumvane::test {

// A web site on this computer that also notices whatever else knocks at its port.
class LoopbackSite {
public:
    LoopbackSite();

    QHash<QByteArray, QByteArray> pages; // by path
    // Paths whose page ends before the length that its answer promised: their connection stays open after the half
    // that is sent, so that the page can show it, until endCut() closes it.
    QSet<QByteArray> cut;
    int connections = 0;

    QString port() const { return QString::number(m_server.serverPort()); }
    QString address(const QString& path = {}) const { return "http://localhost:" + port() + path; }
    bool wasReached() const { return connections > 0 || m_datagrams.hasPendingDatagrams(); }
    void endCut();

private:
    void answer(QTcpSocket* socket);

    QTcpServer m_server;
    QUdpSocket m_datagrams;
    QList<QPointer<QTcpSocket>> m_held;
};

} // namespace lumvane::test
