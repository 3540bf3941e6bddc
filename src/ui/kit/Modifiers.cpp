/*
 * Carries out the modifiers that need more than one call on the widget. Some change it once, while
 * color, ringsFocus and hoverable leave handlers behind that rewrite its decoration and repaint
 * it. Those handlers hold references to the decoration, so it must live as long as they can run.
 */
#include "ui/kit/Modifiers.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QTimer>

namespace lumvane::decorate {

void policy(QWidget* widget, Qt::Orientation axis, QSizePolicy::Policy policy)
{
    // sizePolicy gives a copy: changing one axis and setting it back keeps the other axis and the
    // stretch.
    QSizePolicy changed = widget->sizePolicy();
    if (axis == Qt::Horizontal)
        changed.setHorizontalPolicy(policy);
    else
        changed.setVerticalPolicy(policy);
    widget->setSizePolicy(changed);
}

void priority(QWidget* widget)
{
    QSizePolicy changed = widget->sizePolicy();
    changed.setHorizontalStretch(1);
    widget->setSizePolicy(changed);
}

void opacity(QWidget* widget, double opacity)
{
    if (opacity >= 1) {
        // Fully opaque needs no effect, and the widget deletes the one it had, so the next lower
        // value makes a new one.
        widget->setGraphicsEffect(nullptr);
        return;
    }
    if (!widget->graphicsEffect())
        widget->setGraphicsEffect(new QGraphicsOpacityEffect);
    // The cast is unchecked: it relies on the widget having no graphics effect of another kind.
    static_cast<QGraphicsOpacityEffect*>(widget->graphicsEffect())->setOpacity(opacity);
}

void color(QWidget* widget, Color& target, const Value<Color>& color)
{
    color.follow(widget, [widget, &target](const Color& now) {
        // Stores the new color and compares it with the old one in one step, so an equal color
        // causes no repaint.
        if (std::exchange(target, now) != now)
            widget->update();
    });
}

void oneElement(QWidget* widget)
{
    widget->setProperty(oneElementProperty, true);
}

void ringsFocus(QWidget* widget, Decoration& decoration)
{
    // The resting border is read once, here, and put back whenever the focus leaves. Set the
    // border before this call, as messageField does; a later change lasts only until the next
    // change of focus.
    const Color border = decoration.border;
    const double width = decoration.borderWidth;
    const auto ring = [widget, &decoration, border, width] {
        const QWidget* focused = QApplication::focusWidget();
        const bool ringed = focused && widget->isAncestorOf(focused) && Widgets::showsFocus(focused);
        decoration.border = ringed ? Theme::sky : border;
        decoration.borderWidth = ringed ? 2 : width;
        widget->update();
    };
    // Once the change is complete: Qt marks a change by the keys only after it has told of it.
    QObject::connect(qApp, &QApplication::focusChanged, widget,
                     [widget, ring] { QTimer::singleShot(0, widget, ring); });
}

void hoverable(QWidget* widget, Decoration& decoration)
{
    constexpr int tallestSmall = 28;
    // A widget cannot paint beyond itself, so a small one grows by the reach of its highlight.
    const bool small = widget->sizeHint().height() <= tallestSmall;
    if (small)
        widget->setContentsMargins(widget->contentsMargins() + 4);
    // A small widget has just gained margins of 4, so its highlight fills the whole rectangle; a
    // larger one keeps 3 free on each side. At 60 by 40 that leaves 54 by 34 with a radius of 17,
    // so the ends are round.
    decoration.shape = [inset = small ? 0 : 3](const QRectF& rect) {
        const QRectF inner = rect.adjusted(inset, inset, -inset, -inset);
        const double radius = std::min(inner.width(), inner.height()) / 2;
        QPainterPath path;
        path.addRoundedRect(inner, radius, radius);
        return path;
    };
    // Like the tip, the highlight shows only in the window that the user works in.
    auto hovering = std::make_shared<bool>(false);
    // Both handlers below share `hovering`, so a change of window activation can recompute the
    // fill while the pointer rests.
    const auto light = [widget, &decoration, hovering] {
        const bool lit = *hovering && widget->isEnabled() && widget->isActiveWindow();
        decoration.fill = lit ? Theme::selection : Theme::clear;
        widget->update();
    };
    Tip::onHover(widget, [hovering, light](bool now) {
        *hovering = now;
        light();
    });
    Widgets::onEvent(widget, [light](QEvent* event) {
        if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
            light();
        // False in every case, as this only watches the events.
        return false;
    });
}

} // namespace lumvane::decorate
