/*
 * Helpers that need no subclass of the widget they serve: they keep marks in dynamic properties
 * and react to events through a filter object that the widget owns.
 */
#include "ui/kit/Widgets.h"

#include <QKeyEvent>

namespace lumvane::Widgets {
namespace {

constexpr const char* keyboardPlace = "lumvane.keyboardPlace";
constexpr const char* decoration = "lumvane.decorative";

class EventHandler : public QObject {
public:
    EventHandler(QWidget* widget, std::function<bool(QEvent*)> handler)
        : QObject(widget)
        , m_handler(std::move(handler))
    {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override { return m_handler(event); }

private:
    std::function<bool(QEvent*)> m_handler;
};

} // namespace

void setShown(QWidget* widget, bool shown)
{
    // Showing a widget without a parent would open a window. Clearing the mark of an explicit hide
    // instead lets it appear along with its future parent.
    if (shown && !widget->parentWidget())
        widget->setAttribute(Qt::WA_WState_ExplicitShowHide, false);
    else
        widget->setVisible(shown);
}

void focusWhenShown(QWidget* widget)
{
    onEvent(widget, [widget](QEvent* event) {
        // A spontaneous show comes from the window system, such as a restored window, and must not
        // move the focus.
        if (event->type() == QEvent::Show && !event->spontaneous())
            widget->setFocus();
        return false;
    });
}

bool showsFocus(const QWidget* widget)
{
    return (widget->hasFocus() || widget->property(keyboardPlace).toBool())
        && widget->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void showFocusFromNow(QWidget* widget)
{
    QWidget* window = widget->window();
    window->setAttribute(Qt::WA_KeyboardFocusChange);
    // Setting the attribute repaints nothing by itself.
    if (QWidget* focused = window->focusWidget())
        focused->update();
}

void markKeyboardPlace(QWidget* widget, bool marked)
{
    widget->setProperty(keyboardPlace, marked);
    widget->update();
}

void setDecorative(QWidget* widget, bool decorative)
{
    widget->setProperty(decoration, decorative);
}

bool isDecorative(const QObject* object)
{
    return object->property(decoration).toBool();
}

bool isReturn(const QKeyEvent* event)
{
    // Enter on the keypad carries the keypad modifier, which therefore does not count.
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && !(event->modifiers() & ~Qt::KeypadModifier);
}

QString literalLabel(QString text)
{
    // "Cut & paste" becomes "Cut && paste", which Qt draws with one ampersand.
    return text.replace('&', "&&").replace('\t', ' ').replace('\n', ' ');
}

void onEvent(QWidget* widget, std::function<bool(QEvent*)> handler)
{
    // The widget is the handler's parent and deletes it.
    new EventHandler(widget, std::move(handler));
}

} // namespace lumvane::Widgets
