#include "ui/kit/TabOrder.h"

#include "ui/kit/Widgets.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace lumvane::TabOrder {
namespace {

constexpr const char* actsAtOnceKey = "lumvane.actsAtOnce";

// A stretch of one axis, the end excluded.
struct Span {
    int start = 0;
    int end = 0;
};

Span spanOf(const QWidget* widget, Qt::Orientation axis)
{
    const QRect place = widget->geometry();
    return axis == Qt::Vertical ? Span{place.top(), place.top() + place.height()}
                                : Span{place.left(), place.left() + place.width()};
}

// The runs of widgets along `axis` with a gap between each and the next that none of them crosses.
QList<QWidgetList> bands(QWidgetList widgets, Qt::Orientation axis)
{
    std::ranges::stable_sort(widgets, {}, [axis](const QWidget* widget) { return spanOf(widget, axis).start; });
    QList<QWidgetList> found;
    int reach = 0;
    for (QWidget* widget : widgets) {
        const Span span = spanOf(widget, axis);
        if (found.isEmpty() || span.start >= reach)
            found.append(QWidgetList());
        found.last() << widget;
        reach = found.last().size() == 1 ? span.end : std::max(reach, span.end);
    }
    return found;
}

// Siblings in reading order: cut into bands from top to bottom, each band into bands from left to right, and so on
// until nothing more can be cut.
QWidgetList readingOrder(const QWidgetList& siblings)
{
    if (siblings.size() < 2)
        return siblings;
    for (const Qt::Orientation axis : {Qt::Vertical, Qt::Horizontal}) {
        const QList<QWidgetList> cut = bands(siblings, axis);
        if (cut.size() < 2)
            continue;
        QWidgetList ordered;
        for (const QWidgetList& band : cut)
            ordered << readingOrder(band);
        return ordered;
    }
    return siblings;
}

bool isStop(const QWidget* widget, const QWidget* root)
{
    return (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy() && widget->isEnabled()
        && widget->isVisibleTo(root);
}

// The stops below `widget` in reading order, and `also` where it lies, even while it is hidden.
void collect(QWidget* widget, const QWidget* root, const QWidget* also, QWidgetList& into)
{
    if (widget != root && (widget == also || isStop(widget, root)))
        into << widget;
    QWidgetList children;
    for (QObject* child : widget->children()) {
        if (auto* each = qobject_cast<QWidget*>(child); each && !each->isWindow())
            children << each;
    }
    for (QWidget* child : readingOrder(children))
        collect(child, root, also, into);
}

// Puts the focus on the first control of a window, and keeps it there while the window fills in, as controls that
// wait for a check come to be, until the user presses a key or clicks, or a moment has passed.
class StartingFocus : public QObject {
public:
    explicit StartingFocus(QWidget* window)
        : QObject(window)
        , m_window(window)
    {
        place();
        qApp->installEventFilter(this);
        connect(&m_check, &QTimer::timeout, this, &StartingFocus::place);
        m_check.start(checkEvery);
        QTimer::singleShot(settling, this, [this] { deleteLater(); });
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress)
            deleteLater();
        return false;
    }

private:
    static constexpr std::chrono::milliseconds checkEvery{50};
    static constexpr std::chrono::milliseconds settling{3000};

    void place()
    {
        // The focus has moved on, or a sheet has it.
        if (m_placed && m_window->focusWidget() != m_placed) {
            deleteLater();
            return;
        }
        QWidget* wanted = first(m_window);
        if (wanted && wanted != m_placed) {
            wanted->setFocus(Qt::OtherFocusReason);
            m_placed = wanted;
        }
    }

    QWidget* m_window;
    QPointer<QWidget> m_placed;
    QTimer m_check;
};

} // namespace

QList<QWidget*> controls(QWidget* root)
{
    QWidgetList found;
    collect(root, root, nullptr, found);
    return found;
}

bool move(QWidget* root, bool next)
{
    QWidget* focused = root->window()->focusWidget();
    if (focused && !root->isAncestorOf(focused))
        focused = nullptr;
    QWidgetList order;
    collect(root, root, focused, order);
    const qsizetype at = focused ? order.indexOf(focused) : -1;
    QWidgetList others = order.mid(at + 1) + order.mid(0, std::max<qsizetype>(at, 0));
    if (!next)
        std::ranges::reverse(others);
    const auto target = std::ranges::find_if(others, [root](const QWidget* widget) { return isStop(widget, root); });
    if (target == others.end())
        return focused && isStop(focused, root);
    (*target)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

QWidget* before(QWidget* root, const QWidget* control)
{
    QWidgetList order;
    collect(root, root, control, order);
    const qsizetype at = order.indexOf(control);
    if (at < 0)
        return nullptr;
    const auto isOne = [root](const QWidget* widget) { return isStop(widget, root); };
    const QWidgetList earlier = order.mid(0, at);
    if (const auto found = std::ranges::find_if(earlier.crbegin(), earlier.crend(), isOne); found != earlier.crend())
        return *found;
    const QWidgetList later = order.mid(at + 1);
    const auto found = std::ranges::find_if(later, isOne);
    return found == later.end() ? nullptr : *found;
}

void setActsAtOnce(QWidget* control, bool acts)
{
    control->setProperty(actsAtOnceKey, acts);
}

bool actsAtOnce(const QWidget* control)
{
    return control->property(actsAtOnceKey).toBool();
}

QWidget* first(QWidget* root)
{
    const QWidgetList all = controls(root);
    const auto found = std::ranges::find_if(all, [](const QWidget* control) { return !actsAtOnce(control); });
    return found == all.end() ? nullptr : *found;
}

bool focusFirst(QWidget* root)
{
    QWidget* control = first(root);
    if (control)
        control->setFocus(Qt::OtherFocusReason);
    return control;
}

void focusFirstLater(QWidget* window)
{
    QTimer::singleShot(0, window, [window = QPointer(window)] {
        const QWidget* focused = window ? window->focusWidget() : nullptr;
        if (window && (!focused || !focused->isVisible()))
            new StartingFocus(window);
    });
}

void startAtFirst(QWidget* window)
{
    // Activation reaches the window before Qt chooses where its focus goes.
    Widgets::onEvent(window, [window](QEvent* event) {
        if (event->type() == QEvent::WindowActivate && !window->focusWidget())
            QTimer::singleShot(0, window, [window] { new StartingFocus(window); });
        return false;
    });
}

} // namespace lumvane::TabOrder
