#pragma once

#include "ui/kit/Value.h"

#include <QObject>
#include <QPointer>
#include <QRect>

#include <map>

class QWidget;

namespace lumvane {

// What a person can see of a widget. What the user decides on is decided only once it has been in sight, in a window
// that they can see: one that is shown, exposed, not minimised and in front, with no sheet over the widget.
namespace Sight {

bool windowSeen(const QWidget* widget);
// The part of the widget that is in sight, in its own coordinates: what the edges of its ancestors and its window
// leave of it. Empty while its window can't be seen.
QRect visibleRect(const QWidget* widget);
bool whollyInSight(const QWidget* widget);
// How far, in points, the widget lies above or below what the edges of its ancestors and its window leave in sight;
// 0 when some of it lies there, whether or not the window can be seen. One whose edge only touches theirs is 1 away.
int distance(const QWidget* widget);

} // namespace Sight

// Calls `changed` whenever what is in sight of `widget` may have changed: it or one of its ancestors moved, was
// resized, shown, hidden or given another parent; a sheet opened or closed over it; or its window was covered,
// uncovered, minimised, activated or deactivated. It lives as long as the widget.
class SightWatch : public QObject {
public:
    SightWatch(QWidget* widget, Action changed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchAncestors();
    void changedSoon();

    QWidget* m_widget;
    Action m_changed;
    QList<QPointer<QObject>> m_watched;
    bool m_due = false;
};

// Which spans of a length have been in sight, as half-open ranges.
class SeenSpans {
public:
    void add(qint64 from, qint64 to);
    bool covers(qint64 from, qint64 to) const;
    void clear() { m_spans.clear(); }

private:
    std::map<qint64, qint64> m_spans; // from → to, apart and in order
};

// Whether every row of a widget's pixels has been in sight in a window that can be seen, each across the widget's
// whole width: the content of a box that scrolls, read to its end. It starts over when the widget's width changes,
// which wraps its text anew, and when `restart` says that what it shows has changed.
class SeenWhole : public QObject {
public:
    explicit SeenWhole(QWidget* widget);

    bool isSeen() const { return m_seen; }
    // Holds `isSeen`, for a control that follows it.
    Value<bool> seen() const;
    void restart();

private:
    void look();

    QWidget* m_widget;
    SeenSpans m_rows;
    int m_width = -1;
    bool m_seen = false;
    Live<bool> m_live{false};
};

} // namespace lumvane
