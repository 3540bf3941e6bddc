#pragma once

#include "ui/kit/Modifiers.h"
#include "ui/kit/StackLayout.h"

namespace lumvane {

// A plain container, and the base class of views: give it a Row or Column with `attachTo`.
class View : public Widget<View> { };

// Flexible room in a Row or Column, of at least this length.
struct Spacer {
    int minimum = 0;
};

// Fixed room in a Row or Column.
struct Gap {
    int length = 0;
};

class Stack;

// Whatever can stand in a layout: a widget, a Row or Column, a Spacer or Gap. A null widget stands for nothing.
class Child {
public:
    Child() = default;
    Child(std::nullptr_t) { }
    template <std::derived_from<QWidget> T>
    Child(T* widget)
        : m_widget(widget)
    {
    }
    template <std::derived_from<QWidget> T>
    Child(T& widget)
        : m_widget(&widget)
    {
    }
    Child(const Stack& stack);
    Child(Spacer spacer)
        : m_room(spacer.minimum)
        , m_flexible(true)
    {
    }
    Child(Gap gap)
        : m_room(gap.length)
    {
    }

    QWidget* widget() const { return m_widget; }
    void addTo(ItemLayout* layout, Qt::Orientation axis) const;

private:
    QWidget* m_widget = nullptr;
    std::optional<int> m_room;
    bool m_flexible = false;
};

// Builds a View and its layout. It is only a handle: the view belongs to the layout that it is put in.
class Stack : public Modifiers<Stack> {
public:
    // 8 unless set.
    Stack& spacing(int points);
    Stack& add(const Child& child);

    // Where the children lie. A Row starts left and centred in height, a Column top left.
    Stack& alignCenter() { return align(Qt::Horizontal, StackLayout::Align::center); }
    Stack& alignRight() { return align(Qt::Horizontal, StackLayout::Align::end); }
    Stack& alignTop() { return align(Qt::Vertical, StackLayout::Align::start); }
    Stack& alignMiddle() { return align(Qt::Vertical, StackLayout::Align::center); }
    Stack& alignBottom() { return align(Qt::Vertical, StackLayout::Align::end); }
    // Lines up the first lines of text in a Row.
    Stack& alignBaseline() { return align(Qt::Vertical, StackLayout::Align::baseline); }

    // Makes this the whole content of `owner`.
    void attachTo(QWidget* owner) const;

    View* widget() const { return m_view; }
    operator View*() const { return m_view; }

protected:
    Stack(ItemLayout* layout, Qt::Orientation axis, std::initializer_list<Child> children);

private:
    Stack& align(Qt::Orientation axis, StackLayout::Align align);

    View* m_view;
    ItemLayout* m_layout;
    Qt::Orientation m_axis;
};

struct Row : Stack {
    Row(std::initializer_list<Child> children);
};

struct Column : Stack {
    Column(std::initializer_list<Child> children);
};

// A row that wraps onto further lines.
struct FlowRow : Stack {
    FlowRow(std::initializer_list<Child> children);
};

// As many equal columns of at least `narrowestColumn` as fit.
struct Grid : Stack {
    Grid(int narrowestColumn, int mostColumns, std::initializer_list<Child> children);
};

// `base` with others floating above it. They don't add to its size.
struct Layers : Stack {
    explicit Layers(const Child& base);
    // Along an axis that `alignment` doesn't name, the child is centred.
    Layers& over(const Child& child, Qt::Alignment alignment = {});
};

// Makes `content` cover all of `owner` but its padding.
void setContent(QWidget* owner, const Child& content);

} // namespace lumvane
