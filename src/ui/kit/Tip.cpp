/*
 * Shows a tip while the pointer is over a widget, and keeps its detail as the widget's accessible
 * description.
 */
#include "ui/kit/Tip.h"

#include "ui/kit/TipPanel.h"
#include "ui/kit/Widgets.h"

namespace lumvane {

void Tip::attach(QWidget* widget, Tip tip)
{
    tip.detail.follow(widget, [widget](const QString& detail) { widget->setAccessibleDescription(detail); });
    onHover(widget, [widget, tip = std::move(tip)](bool hovering) { TipPanel::hover(widget, tip, hovering); });
}

void Tip::onHover(QWidget* widget, std::function<void(bool)> hovering)
{
    Widgets::onEvent(widget, [hovering = std::move(hovering), inside = false](QEvent* event) mutable {
        const bool entered = event->type() == QEvent::Enter;
        const bool left = event->type() == QEvent::Leave || event->type() == QEvent::Hide;
        // `inside` holds the state last told, so a Leave followed by a Hide is told once, and a
        // Hide without an Enter not at all.
        if ((entered || left) && std::exchange(inside, entered) != entered)
            hovering(entered);
        return false;
    });
}

} // namespace lumvane
