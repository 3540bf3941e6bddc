#pragma once

#include "ui/kit/Value.h"

#include <QMenu>

namespace lumvane {

// A menu whose titles are shown literally: an "&" in a name reads as "&". It is filled anew each time it opens, so it
// holds plain values. Every item, but a note, gets a letter that chooses it.
class Menu : public QMenu {
public:
    using Builder = std::function<void(Menu&)>;

    using QMenu::QMenu;

    Menu& item(const QString& title, Action action, bool enabled = true);
    Menu& check(const QString& title, bool checked, Action action, bool enabled = true);
    // A line that only informs.
    Menu& note(const QString& text);
    // A tip for the item added last.
    Menu& help(const QString& sentence);
    Menu& separator();
    Menu& submenu(const QString& title, const Builder& build);

    // Pops up at a point of the screen and deletes itself when closed. Null when `build` adds nothing.
    static Menu* open(QWidget* owner, QPoint position, const Builder& build);
    // Pops up below `anchor`, or above it where only that keeps it within the window.
    static Menu* openBelow(QWidget* anchor, int gap, const Builder& build);
    // Gives `widget` a context menu.
    static void attach(QWidget* widget, Builder build);

private:
    // `place` says where a menu of a size goes.
    static Menu* popUp(QWidget* owner, const std::function<QPoint(QSize)>& place, const Builder& build);
};

} // namespace lumvane
