/*
 * Fills a menu through a builder, shows it at a place computed from its size, and lets it delete
 * itself once hidden. The chained calls append actions to the menu and return it, while open,
 * openBelow and attach all end in popUp, which builds, assigns letters, measures and shows, in
 * that order.
 */
#include "ui/kit/Menu.h"

#include "ui/kit/Mnemonics.h"
#include "ui/kit/Widgets.h"

#include <QContextMenuEvent>
#include <QCoreApplication>

namespace lumvane {
namespace {

// Qt forgets which widget was under the pointer while a menu is open, and never tells it that the pointer has left.
void endHover(QWidget* owner)
{
    // Sends the missing Leave by hand, but not to a widget that the pointer is still over, which
    // keeps its hover.
    for (QWidget* widget : Widgets::descendants<QWidget>(owner)) {
        QEvent leave(QEvent::Leave);
        if (!widget->rect().contains(widget->mapFromGlobal(QCursor::pos())))
            QCoreApplication::sendEvent(widget, &leave);
    }
}

} // namespace

Menu& Menu::item(const QString& title, Action action, bool enabled)
{
    QAction* added = addAction(Widgets::literalLabel(title));
    added->setEnabled(enabled);
    if (action)
        connect(added, &QAction::triggered, this, std::move(action));
    return *this;
}

Menu& Menu::check(const QString& title, bool checked, Action action, bool enabled)
{
    // `item` appends its action at the end, so the last one is the one just added.
    QAction* added = item(title, std::move(action), enabled).actions().last();
    added->setCheckable(true);
    added->setChecked(checked);
    return *this;
}

Menu& Menu::note(const QString& text)
{
    // Disabled and without an action, so it can't be chosen. The mark must be set before popUp
    // assigns the letters.
    item(text, {}, false);
    Mnemonics::leaveOut(actions().last());
    return *this;
}

Menu& Menu::help(const QString& sentence)
{
    setToolTipsVisible(true);
    // Escaping keeps markup in the sentence literal, and the `pre` style keeps the tip from
    // wrapping it.
    actions().last()->setToolTip("<p style='white-space: pre'>" + sentence.toHtmlEscaped() + "</p>");
    return *this;
}

Menu& Menu::separator()
{
    addSeparator();
    return *this;
}

Menu& Menu::submenu(const QString& title, const Builder& build)
{
    auto* menu = new Menu(Widgets::literalLabel(title), this);
    build(*menu);
    QAction* added = addMenu(menu);
    // Known only after `build` has run: a submenu left empty stays visible but can't be opened.
    added->setEnabled(!menu->isEmpty());
    return *this;
}

Menu* Menu::open(QWidget* owner, QPoint position, const Builder& build)
{
    return popUp(owner, [position](QSize) { return position; }, build);
}

Menu* Menu::openBelow(QWidget* anchor, int gap, const Builder& build)
{
    const auto place = [anchor, gap](QSize size) {
        const QRect window(anchor->window()->mapToGlobal(QPoint()), anchor->window()->size());
        const QPoint below = anchor->mapToGlobal(QPoint(0, anchor->height() + gap));
        const QPoint above = anchor->mapToGlobal(QPoint(0, -gap - size.height()));
        const int roomBelow = window.bottom() + 1 - below.y();
        const int roomAbove = above.y() + size.height() - window.top();
        // Goes up only if the menu doesn't fit below and either fits above or has more room there.
        // With 100 free below and 462 above, a menu 200 high opens upwards; one 50 high stays
        // below.
        const bool upwards = size.height() > roomBelow && (size.height() <= roomAbove || roomAbove > roomBelow);
        // Above, and too tall for it, the screen's edge moves it down again.
        return upwards ? QPoint(below.x(), std::max(above.y(), window.top())) : below;
    };
    return popUp(anchor, place, build);
}

Menu* Menu::popUp(QWidget* owner, const std::function<QPoint(QSize)>& place, const Builder& build)
{
    auto* menu = new Menu(owner);
    build(*menu);
    if (menu->isEmpty()) {
        delete menu;
        return nullptr;
    }
    // Before the size is taken, since marking a letter changes the titles' text.
    Mnemonics::assign(menu);
    const QPoint position = place(menu->sizeHint());
    // Deferred, because the menu is still in the middle of hiding when this signal comes.
    connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    // Queued, so that the hover is checked after the menu has finished hiding. With `owner` as the
    // context, nothing runs once it is destroyed.
    connect(menu, &QMenu::aboutToHide, owner, [owner] { endHover(owner); }, Qt::QueuedConnection);
    menu->popup(position);
    return menu;
}

void Menu::attach(QWidget* widget, Builder build)
{
    Widgets::onEvent(widget, [widget, build = std::move(build)](QEvent* event) {
        if (event->type() != QEvent::ContextMenu)
            return false;
        event->accept();
        return open(widget, static_cast<QContextMenuEvent*>(event)->globalPos(), build) != nullptr;
    });
}

} // namespace lumvane
