#include "ui/kit/TabOrder.h"

#include <algorithm>

namespace lumvane::TabOrder {
namespace {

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

} // namespace lumvane::TabOrder
