/*
 * Turns lists of children into views with layouts. Each kind of stack makes its layout and passes
 * it to `Stack`, which sets it on a new View and then adds the children in order. A widget goes in
 * as it is, while a Spacer or Gap becomes a spacer item along the stack's axis. `setContent` does
 * the same for a widget that already exists.
 */
#include "ui/kit/Stack.h"

#include "ui/kit/FlowLayout.h"
#include "ui/kit/GridLayout.h"
#include "ui/kit/LayerLayout.h"

namespace lumvane {

Child::Child(const Stack& stack)
    : m_widget(stack.widget())
{
}

void Child::addTo(ItemLayout* layout, Qt::Orientation axis) const
{
    // A Child with neither a widget nor room passes every branch below and adds nothing.
    const QSizePolicy::Policy along = m_flexible ? QSizePolicy::MinimumExpanding : QSizePolicy::Fixed;
    if (m_widget)
        layout->append(m_widget);
    else if (m_room && axis == Qt::Horizontal)
        layout->addItem(new QSpacerItem(*m_room, 0, along, QSizePolicy::Fixed));
    else if (m_room)
        layout->addItem(new QSpacerItem(0, *m_room, QSizePolicy::Fixed, along));
}

Stack::Stack(ItemLayout* layout, Qt::Orientation axis, std::initializer_list<Child> children)
    : m_view(new View)
    , m_layout(layout)
    , m_axis(axis)
{
    m_view->setLayout(layout);
    for (const Child& child : children)
        add(child);
}

Stack& Stack::spacing(int points)
{
    m_layout->setSpacing(points);
    return *this;
}

Stack& Stack::add(const Child& child)
{
    child.addTo(m_layout, m_axis);
    return *this;
}

Stack& Stack::align(Qt::Orientation axis, StackLayout::Align align)
{
    // Has no effect on a stack whose layout isn't a StackLayout, such as a Grid. `alignRight`
    // moves the children along a Row but across a Column, hence the comparison of axes.
    if (auto* stack = dynamic_cast<StackLayout*>(m_layout))
        axis == m_axis ? stack->setMainAlign(align) : stack->setCrossAlign(align);
    return *this;
}

void Stack::attachTo(QWidget* owner) const
{
    setContent(owner, *this);
}

Row::Row(std::initializer_list<Child> children)
    : Stack(new StackLayout(Qt::Horizontal), Qt::Horizontal, children)
{
}

Column::Column(std::initializer_list<Child> children)
    : Stack(new StackLayout(Qt::Vertical), Qt::Vertical, children)
{
}

FlowRow::FlowRow(std::initializer_list<Child> children)
    : Stack(new FlowLayout, Qt::Horizontal, children)
{
}

Grid::Grid(int narrowestColumn, int mostColumns, std::initializer_list<Child> children)
    : Stack(new GridLayout(narrowestColumn, mostColumns), Qt::Horizontal, children)
{
}

Layers::Layers(const Child& base)
    : Stack(new LayerLayout, Qt::Vertical, {base})
{
}

Layers& Layers::over(const Child& child, Qt::Alignment alignment)
{
    // The cast relies on the constructor, which gave this view a LayerLayout. A Spacer or Gap has
    // no widget and is ignored.
    if (child.widget())
        static_cast<LayerLayout*>(widget()->layout())->appendFloating(child.widget(), alignment);
    return *this;
}

void setContent(QWidget* owner, const Child& content)
{
    // An owner that has a layout keeps it, and the content is added to what it holds. That layout
    // must be an ItemLayout, since the cast below doesn't check.
    if (!owner->layout())
        owner->setLayout(new LayerLayout);
    content.addTo(static_cast<ItemLayout*>(owner->layout()), Qt::Vertical);
}

} // namespace lumvane
