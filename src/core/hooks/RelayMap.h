#pragma once

#include "core/hooks/Messages.h"
#include "core/sessions/ClaudeSession.h"

#include <QPointF>
#include <QSet>
#include <QSizeF>

// Who talks to whom, and where that goes on the relay map's ring. No drawing.
namespace lumvane::RelayMap {

// The same for both orders of the ids.
QString key(const QString& one, const QString& other);

// The messages between two participants; `a` is the smaller id.
struct Link {
    QString a;
    QString b;
    QString aName;
    QString bName;
    QList<Messages::Message> messages;

    QString id() const { return key(a, b); }
    QString name(const QString& participant) const { return participant == a ? aName : bName; }
    bool operator==(const Link&) const = default;
};

inline size_t qHash(const Link& link, size_t seed = 0)
{
    return qHashMulti(seed, link.a, link.b, link.aName, link.bName,
                      qHashRange(link.messages.begin(), link.messages.end()));
}

// The most recently used first.
QList<Link> links(const QList<Messages::Message>& log);

// At most `limit` sessions, those in `keep` and then the most recently linked, with each folder's side by side.
QList<ClaudeSession> shown(QList<ClaudeSession> sessions, const QList<Link>& links, const QSet<QString>& keep,
                           qsizetype limit);

// The ring is the ellipse inside the margin. Its points are evenly spread, clockwise from the bottom.
int capacity(QSizeF size, QSizeF margin, double spacing);
QList<QPointF> ring(qsizetype count, QSizeF size, QSizeF margin);

// The line between two tiles, bowed towards the centre.
struct Curve {
    Curve(QPointF from, QPointF to, QPointF center);

    QPointF point(double t) const;
    double length() const;
    double distance(QPointF target) const;

    QPointF from;
    QPointF to;
    QPointF control;
};

} // namespace lumvane::RelayMap
