#include "ui/kit/Sight.h"

#include "ui/kit/Overlay.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace lumvane {
namespace Sight {
namespace {

// Every widget clips its children to its own rectangle, and the window clips them all: `each` is given the rectangle
// of each ancestor, the window's last, in the widget's own coordinates.
template <typename Each>
void forEachClip(const QWidget* widget, Each each)
{
    QPoint offset;
    for (const QWidget* child = widget; !child->isWindow(); child = child->parentWidget()) {
        offset += child->pos();
        each(child->parentWidget()->rect().translated(-offset));
    }
}

} // namespace

bool windowSeen(const QWidget* widget)
{
    const QWidget* window = widget->window();
    const QWindow* handle = window->windowHandle();
    return window->isVisible() && !window->isMinimized() && handle && handle->isExposed()
        && handle->visibility() != QWindow::Hidden && handle->visibility() != QWindow::Minimized
        && window->isActiveWindow();
}

QRect visibleRect(const QWidget* widget)
{
    if (!widget->isVisible() || !windowSeen(widget))
        return {};
    // A sheet over the window takes the eye and the hand from all that lies below it.
    if (const Overlay* sheet = Overlay::topmost(widget); sheet && sheet != widget && !sheet->isAncestorOf(widget))
        return {};
    QRect shown = widget->rect();
    forEachClip(widget, [&](const QRect& clip) { shown &= clip; });
    return shown;
}

int distance(const QWidget* widget)
{
    const QRect own = widget->rect();
    int away = 0;
    forEachClip(widget, [&](const QRect& clip) {
        away = std::max({away, clip.top() - own.bottom(), own.top() - clip.bottom()});
    });
    return away;
}

bool whollyInSight(const QWidget* widget)
{
    return !widget->rect().isEmpty() && visibleRect(widget) == widget->rect();
}

} // namespace Sight

SightWatch::SightWatch(QWidget* widget, Action changed)
    : QObject(widget)
    , m_widget(widget)
    , m_changed(std::move(changed))
{
    watchAncestors();
}

void SightWatch::watchAncestors()
{
    for (const QPointer<QObject>& old : std::as_const(m_watched)) {
        if (old)
            old->removeEventFilter(this);
    }
    m_watched.clear();
    for (QWidget* around = m_widget;; around = around->parentWidget()) {
        around->installEventFilter(this);
        m_watched << around;
        if (around->isWindow()) {
            // The desktop tells the window itself when it is covered or uncovered.
            if (QWindow* handle = around->windowHandle()) {
                handle->installEventFilter(this);
                m_watched << handle;
            }
            break;
        }
    }
}

bool SightWatch::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
    case QEvent::Show:
        // A window is given its handle as it is first shown.
        watchAncestors();
        changedSoon();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Hide:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::WindowStateChange:
    case QEvent::Expose:
    // The window is drawn anew: a layout may have put the widget elsewhere without telling it or its ancestors.
    case QEvent::UpdateRequest:
        changedSoon();
        break;
    case QEvent::ChildAdded:
    case QEvent::ChildRemoved:
        // A sheet comes and goes as a child of the window.
        if (watched == m_widget->window())
            changedSoon();
        break;
    default:
        break;
    }
    return false;
}

// Once the event loop has turned: a window is exposed, a sheet shown and a layout settled only after the event that
// announces them.
void SightWatch::changedSoon()
{
    m_changed();
    if (std::exchange(m_due, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_due = false;
            m_changed();
        },
        Qt::QueuedConnection);
}

void SeenSpans::add(qint64 from, qint64 to)
{
    if (from >= to)
        return;
    // Joins every span that touches or overlaps the new one.
    auto next = m_spans.upper_bound(from);
    if (next != m_spans.begin() && std::prev(next)->second >= from) {
        --next;
        from = next->first;
    }
    while (next != m_spans.end() && next->first <= to) {
        to = std::max(to, next->second);
        next = m_spans.erase(next);
    }
    m_spans.emplace(from, to);
}

bool SeenSpans::covers(qint64 from, qint64 to) const
{
    if (from >= to)
        return true;
    auto span = m_spans.upper_bound(from);
    return span != m_spans.begin() && std::prev(span)->second >= to;
}

SeenWhole::SeenWhole(QWidget* widget)
    : QObject(widget)
    , m_widget(widget)
{
    new SightWatch(widget, [this] { look(); });
    look();
}

Value<bool> SeenWhole::seen() const
{
    return [live = m_live] { return live(); };
}

void SeenWhole::restart()
{
    m_rows.clear();
    m_seen = false;
    m_live.set(false);
    look();
}

void SeenWhole::look()
{
    if (m_widget->width() != m_width) {
        m_width = m_widget->width();
        m_rows.clear();
        m_seen = false;
    }
    const QRect shown = Sight::visibleRect(m_widget);
    // A row is read only across the width of the text.
    if (!shown.isEmpty() && shown.left() == 0 && shown.width() == m_widget->width())
        m_rows.add(shown.top(), shown.top() + shown.height());
    m_seen = m_widget->height() > 0 && m_rows.covers(0, m_widget->height());
    if (m_live() != m_seen)
        m_live.set(m_seen);
}

} // namespace lumvane
