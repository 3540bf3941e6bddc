#pragma once

#include "ui/kit/Shortcuts.h"
#include "ui/kit/Value.h"

class QMainWindow;
class QMenu;

namespace lumvane {

// Fills one menu of a window's menu bar. Unlike those of a `Menu`, these items stay, own their keys, and follow the
// values that they are given. Each title gets a letter of its own to choose it by.
class MenuItems {
public:
    MenuItems(QMainWindow* window, const QString& title);

    MenuItems& item(const Value<QString>& title, Action run, const Value<bool>& enabled = true);
    MenuItems& item(const QString& title, Command key, Action run, const Value<bool>& enabled = true);
    MenuItems& check(const QString& title, const Binding<bool>& checked, const Value<bool>& enabled = true);
    MenuItems& separator();
    MenuItems submenu(const QString& title);

private:
    explicit MenuItems(QMenu* menu, QMainWindow* window);

    MenuItems& add(QAction* action, const Value<bool>& enabled);

    QMenu* m_menu;
    QMainWindow* m_window;
};

} // namespace lumvane
