#pragma once

#include "ui/kit/Decoration.h"
#include "ui/kit/Menu.h"
#include "ui/kit/Space.h"
#include "ui/kit/Theme.h"
#include "ui/kit/Tip.h"
#include "ui/kit/Value.h"
#include "ui/kit/Widgets.h"

#include <QPainter>

namespace lumvane {

// Creates a widget for a layout to adopt, ready for a chain of modifiers.
template <class T, class... Arguments>
T& make(Arguments&&... arguments)
{
    return *new T(std::forward<Arguments>(arguments)...);
}

namespace decorate {
void policy(QWidget* widget, Qt::Orientation axis, QSizePolicy::Policy policy);
void priority(QWidget* widget);
void opacity(QWidget* widget, double opacity);
void color(QWidget* widget, Color& target, const Value<Color>& color);
void hoverable(QWidget* widget, Decoration& decoration);
void ringsFocus(QWidget* widget, Decoration& decoration);
// Marks a widget that screen readers take as one element.
inline constexpr char oneElementProperty[] = "oneElement";
void oneElement(QWidget* widget);
} // namespace decorate

// What can be said of every widget of the kit, and of a Row or Column. Each call returns its object.
template <class Self>
class Modifiers {
public:
    Self& padding(int all) { return padding(all, all); }
    Self& padding(int horizontal, int vertical) { return padding(horizontal, vertical, horizontal, vertical); }
    Self& padding(int left, int top, int right, int bottom)
    {
        target()->setContentsMargins(left, top, right, bottom);
        return self();
    }

    Self& fixedWidth(int width) { return minWidth(width).maxWidth(width); }
    Self& fixedHeight(int height) { return minHeight(height).maxHeight(height); }
    Self& fixedSize(int width, int height) { return fixedWidth(width).fixedHeight(height); }
    Self& minWidth(int width) { return with(&QWidget::setMinimumWidth, width); }
    Self& maxWidth(int width) { return with(&QWidget::setMaximumWidth, width); }
    Self& minHeight(int height) { return with(&QWidget::setMinimumHeight, height); }
    Self& maxHeight(int height) { return with(&QWidget::setMaximumHeight, height); }
    // Takes all the width on offer, up to `maxWidth`. So does every stack around it.
    Self& fillWidth() { return with(decorate::policy, Qt::Horizontal, QSizePolicy::Expanding); }
    Self& fillHeight() { return with(decorate::policy, Qt::Vertical, QSizePolicy::Expanding); }
    Self& fill() { return fillWidth().fillHeight(); }
    // Keeps its natural width: neither squeezed nor stretched.
    Self& rigid() { return with(decorate::policy, Qt::Horizontal, QSizePolicy::Fixed); }
    // Gets its natural width before its neighbours get theirs.
    Self& priority() { return with(decorate::priority); }

    Self& fillColor(const Value<Color>& color) { return with(decorate::color, decoration().fill, color); }
    Self& fillColor(const Value<Color>& color, double radius) { return fillColor(color).rounded(radius); }
    Self& border(const Value<Color>& color, double width = 1)
    {
        decoration().borderWidth = width;
        return with(decorate::color, decoration().border, color);
    }
    Self& rounded(double radius)
    {
        decoration().radius = radius;
        return self();
    }
    Self& shape(std::function<QPainterPath(const QRectF&)> outline)
    {
        decoration().shape = std::move(outline);
        return self();
    }
    Self& capsule(const Value<Color>& color) { return fillColor(color, Decoration::capsule); }
    Self& card(const Value<Color>& fill = Theme::well, const Value<Color>& edge = Theme::line)
    {
        return fillColor(fill, Corner::card).border(edge);
    }
    // The frame of a field without its own, such as a text area, which rings the focus while the field has it.
    Self& messageField()
    {
        return padding(Space::group, Space::items)
            .fillColor(Theme::surface, Corner::field)
            .border(Theme::line)
            .with(decorate::ringsFocus, decoration());
    }
    Self& opacity(const Value<double>& opacity) { return follow(opacity, decorate::opacity); }

    Self& visibleWhen(const Value<bool>& shown) { return follow(shown, Widgets::setShown); }
    Self& enabledWhen(const Value<bool>& enabled) { return follow(enabled, &QWidget::setEnabled); }
    // The accessible name, for a control that shows no text.
    Self& named(const Value<QString>& name) { return follow(name, &QWidget::setAccessibleName); }
    // Read by a screen reader as one element, its texts joined, for a card whose parts mean nothing apart.
    Self& oneElement() { return with(decorate::oneElement); }

    Self& tip(Value<QString> title, Value<QString> detail = {}, QString keys = {}, Tip::Now now = {})
    {
        return with(Tip::attach, Tip{std::move(title), std::move(detail), std::move(keys), std::move(now)});
    }
    // A tip of one plain sentence.
    Self& help(Value<QString> sentence) { return tip({}, std::move(sentence)); }
    // A tip, and a highlight under the pointer.
    Self& hoverable(Value<QString> title, Value<QString> detail = {}, QString keys = {}, Tip::Now now = {})
    {
        return with(decorate::hoverable, decoration()).tip(title, detail, keys, now);
    }
    Self& onHover(std::function<void(bool)> hovering) { return with(Tip::onHover, std::move(hovering)); }
    // `build` fills the menu each time it opens.
    Self& contextMenu(Menu::Builder build) { return with(Menu::attach, std::move(build)); }

protected:
    // Calls `set` with the widget and the value, now and after every change.
    template <class T, class Setter>
    Self& follow(const Value<T>& value, Setter set)
    {
        value.follow(target(), [widget = target(), set](const T& now) { std::invoke(set, widget, now); });
        return self();
    }

    template <class Function, class... Arguments>
    Self& with(Function function, Arguments&&... arguments)
    {
        std::invoke(function, target(), std::forward<Arguments>(arguments)...);
        return self();
    }

    Self& self() { return static_cast<Self&>(*this); }

private:
    auto* target() { return self().widget(); }
    Decoration& decoration() { return target()->backdrop(); }
};

// The base of the kit's widgets: a Qt widget with modifiers and a decoration. It converts to its own pointer, so
// `Text* title = make<Text>("Home").lines(1);` keeps hold of one.
template <class Self, class Base = QWidget>
class Widget : public Base, public Modifiers<Self> {
public:
    Self* widget() { return static_cast<Self*>(this); }
    operator Self*() { return widget(); }
    template <std::derived_from<Self> Subclass>
    operator Subclass*()
    {
        return &dynamic_cast<Subclass&>(*this);
    }
    Decoration& backdrop() { return m_backdrop; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_backdrop.fill.isClear() && m_backdrop.border.isClear())
            return;
        QPainter painter(this);
        m_backdrop.paint(painter, this->rect());
    }

    // Keeps `member` equal to `value` and repaints.
    template <class T>
    Self& paintWith(T& member, const Value<T>& value)
    {
        value.follow(this, [this, &member](const T& now) {
            member = now;
            this->update();
        });
        return this->self();
    }

private:
    Decoration m_backdrop;
};

} // namespace lumvane
