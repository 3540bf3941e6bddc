#pragma once

#include <QWidget>

// Small things that hold for any widget.
namespace lumvane::Widgets {

// Like `setVisible`, but a widget that has no parent yet does not become a window.
void setShown(QWidget* widget, bool shown);

void focusWhenShown(QWidget* widget);

// Whether the focus is here, or the keys' place in a list that has the focus, and the user moves it by keyboard.
bool showsFocus(const QWidget* widget);
// Has the window of `widget` show where the focus is before any key has moved it. Qt shows it only once Tab has been
// pressed, and forgets it whenever the window is shown.
void showFocusFromNow(QWidget* widget);
// For a list that keeps the focus itself: marks the control where its keys are, as if the focus were there.
void markKeyboardPlace(QWidget* widget, bool marked);

// Marks a widget that is only decoration, which assistive technology passes over.
void setDecorative(QWidget* widget, bool decorative = true);
bool isDecorative(const QObject* object);

// Whether the key is Return or Enter, without modifiers.
bool isReturn(const QKeyEvent* event);

// The text for a Qt button or menu, which would eat "&" and split at a tab.
QString literalLabel(QString text);

template <class T>
T* ancestor(const QWidget* widget)
{
    for (QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto* found = dynamic_cast<T*>(parent))
            return found;
    }
    return nullptr;
}

// Every `T` in `root`, itself included, that is not hidden, depth first. Unlike `findChildren` it needs no Q_OBJECT.
template <class T>
QList<T*> descendants(QWidget* root)
{
    QList<T*> found;
    if (auto* match = dynamic_cast<T*>(root))
        found << match;
    for (QObject* child : root->children()) {
        if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isHidden())
            found << descendants<T>(widget);
    }
    return found;
}

// Calls `handler` with each event of `widget`; an answer of true swallows the event.
void onEvent(QWidget* widget, std::function<bool(QEvent*)> handler);

} // namespace lumvane::Widgets
