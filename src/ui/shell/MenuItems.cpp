/*
 * Adds items to a menu and keeps their titles, ticks and enabled states in step with the values
 * they are given. Each kind of item ends in add, which returns the same menu so that calls can be
 * chained; submenu returns a new one instead.
 */
#include "ui/shell/MenuItems.h"

#include "ui/kit/Mnemonics.h"
#include "ui/kit/Widgets.h"

#include <QMainWindow>
#include <QMenuBar>

namespace lumvane {

MenuItems::MenuItems(QMainWindow* window, const QString& title)
    : MenuItems(window->menuBar()->addMenu(title), window)
{
}

MenuItems::MenuItems(QMenu* menu, QMainWindow* window)
    : m_menu(menu)
    , m_window(window)
{
    Mnemonics::keep(menu);
}

MenuItems& MenuItems::item(const Value<QString>& title, Action run, const Value<bool>& enabled)
{
    auto* action = new QAction(m_menu);
    title.follow(action, [action](const QString& now) { action->setText(Widgets::literalLabel(now)); });
    QObject::connect(action, &QAction::triggered, action, std::move(run));
    return add(action, enabled);
}

MenuItems& MenuItems::item(const QString& title, Command key, Action run, const Value<bool>& enabled)
{
    // This action belongs to the window and not to the menu, unlike those without a Command.
    return add(Shortcuts::action(key, title, m_window, std::move(run)), enabled);
}

MenuItems& MenuItems::check(const QString& title, const Binding<bool>& checked, const Value<bool>& enabled)
{
    auto* action = new QAction(Widgets::literalLabel(title), m_menu);
    action->setCheckable(true);
    watch(action, [=] { action->setChecked(checked()); });
    QObject::connect(action, &QAction::triggered, action, [=](bool on) {
        checked.set(on);
        // Qt has already flipped the tick by now. If the set left the value as it was, the watch
        // above has nothing to react to, and only this line puts the tick right.
        action->setChecked(checked());
    });
    return add(action, enabled);
}

MenuItems& MenuItems::separator()
{
    m_menu->addSeparator();
    return *this;
}

MenuItems MenuItems::submenu(const QString& title)
{
    return MenuItems(m_menu->addMenu(title), m_window);
}

MenuItems& MenuItems::add(QAction* action, const Value<bool>& enabled)
{
    enabled.follow(action, [action](bool now) { action->setEnabled(now); });
    m_menu->addAction(action);
    return *this;
}

} // namespace lumvane
