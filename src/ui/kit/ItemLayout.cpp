#include "ui/kit/ItemLayout.h"

#include <QHash>
#include <QWidget>

namespace lumvane {

ItemLayout::ItemLayout()
{
    setContentsMargins(0, 0, 0, 0);
}

ItemLayout::~ItemLayout()
{
    qDeleteAll(m_items);
}

void ItemLayout::append(QWidget* widget)
{
    addWidget(widget);
    if (!parentWidget() || !parentWidget()->isVisible() || widget->testAttribute(Qt::WA_WState_ExplicitShowHide))
        return;
    // Showing a widget runs every layout around it on the spot, which would make filling a list quadratic.
    QList<QLayout*> paused;
    for (QWidget* around = parentWidget(); around; around = around->parentWidget()) {
        if (around->layout() && around->layout()->isEnabled()) {
            paused << around->layout();
            paused.last()->setEnabled(false);
        }
    }
    // Showing lays the widget out at its size, so an only child (a page, a switcher's view) gets the room that it will
    // have: laid out in a size that it never has, it would be laid out twice, and a lazy list in it would make and
    // drop rows for that size.
    if (count() == 1 && !widget->testAttribute(Qt::WA_Resized))
        widget->resize(parentWidget()->contentsRect().marginsRemoved(contentsMargins()).size());
    widget->show();
    for (QLayout* layout : std::as_const(paused))
        layout->setEnabled(true);
}

bool ItemLayout::setOrder(const QList<QWidget*>& widgets)
{
    if (std::ranges::equal(m_items, widgets, {}, &QLayoutItem::widget))
        return false;
    QHash<QWidget*, QLayoutItem*> items;
    for (QLayoutItem* item : std::as_const(m_items))
        items.insert(item->widget(), item);
    m_items.clear();
    for (QWidget* widget : widgets) {
        m_items << items.value(widget);
        widget->raise(); // Screen readers go by the stacking order.
    }
    invalidate();
    return true;
}

void ItemLayout::addItem(QLayoutItem* item)
{
    m_items << item;
    invalidate();
}

int ItemLayout::count() const
{
    return static_cast<int>(m_items.size());
}

QLayoutItem* ItemLayout::itemAt(int index) const
{
    return m_items.value(index);
}

QLayoutItem* ItemLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    m_present.reset();
    m_measures.reset();
    return m_items.takeAt(index);
}

void ItemLayout::setSpacing(int spacing)
{
    m_spacing = spacing;
    invalidate();
}

void ItemLayout::invalidate()
{
    m_present.reset();
    m_measures.reset();
    // Qt would climb one level with each turn of the event loop, and paint the half-done states between. The layouts
    // around are told first, so that they run first: run before them, this one would lay its children out in the room
    // that it had, only to lay them out again in the room that it gets, and a list that grows would do so with every
    // row it has.
    if (QWidget* owner = parentWidget())
        owner->updateGeometry();
    QLayout::invalidate();
}

QSize ItemLayout::sizeHint() const
{
    return measures().hint.grownBy(contentsMargins());
}

QSize ItemLayout::minimumSize() const
{
    return measures().minimum.grownBy(contentsMargins());
}

Qt::Orientations ItemLayout::expandingDirections() const
{
    return measures().growth;
}

int ItemLayout::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    int height = 0;
    for (const QRect& rect : arrange(present(), width - margins.left() - margins.right(), std::nullopt))
        height = std::max(height, rect.y() + rect.height());
    return height + margins.top() + margins.bottom();
}

void ItemLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QRect inner = rect.marginsRemoved(contentsMargins());
    // Copies, since a child that is resized may change this layout.
    const Items all = m_items;
    const Items items = present();
    const QList<QRect> rects = arrange(items, inner.width(), inner.height());
    qsizetype next = 0;
    for (QLayoutItem* item : all) {
        if (next < items.size() && item == items[next])
            item->setGeometry(rects[next++].translated(inner.topLeft()));
        else if (!item->isEmpty())
            item->setGeometry({inner.topLeft(), QSize(0, 0)});
    }
}

Qt::Orientations ItemLayout::growth(const QLayoutItem* item)
{
    Qt::Orientations axes = item->expandingDirections();
    if (const QWidget* widget = item->widget()) {
        if (widget->minimumWidth() == widget->maximumWidth())
            axes.setFlag(Qt::Horizontal, false);
        if (widget->minimumHeight() == widget->maximumHeight())
            axes.setFlag(Qt::Vertical, false);
    }
    return axes;
}

int ItemLayout::widthIn(const QLayoutItem* item, int room)
{
    const int wanted = growth(item) & Qt::Horizontal ? item->maximumSize().width() : item->sizeHint().width();
    return std::max(item->minimumSize().width(), std::min(wanted, room));
}

int ItemLayout::heightAt(const QLayoutItem* item, int width)
{
    return item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
}

const ItemLayout::Items& ItemLayout::present() const
{
    if (!m_present) {
        Items items;
        std::ranges::copy_if(m_items, std::back_inserter(items), takesRoom);
        m_present = items;
    }
    return *m_present;
}

const ItemLayout::Measures& ItemLayout::measures() const
{
    if (!m_measures)
        m_measures = measure(Items(present()));
    return *m_measures;
}

bool ItemLayout::takesRoom(const QLayoutItem* item)
{
    const QWidget* widget = item->widget();
    if (!widget)
        return true;
    if (item->isEmpty())
        return false;
    if (growth(item) || !widget->minimumSize().isNull())
        return true;
    const auto* inner = dynamic_cast<const ItemLayout*>(widget->layout());
    return inner ? !inner->present().isEmpty() : !item->sizeHint().isNull();
}

} // namespace lumvane
