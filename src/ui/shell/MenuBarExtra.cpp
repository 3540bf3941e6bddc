/*
 * Draws the tray icon and keeps its menu up to date. Whenever something that fill reads changes, a
 * whole new menu is built out of sight, and mirror carries its texts, ticks and keys over to the
 * menu on show, whose items trigger their hidden twins. So the functions that build the menu only
 * describe the present state and never update an item. The items that alter the keep-awake policy
 * go through change, except for turning the lid setting on.
 */
#include "ui/shell/MenuBarExtra.h"

#include "app/cloud/RemoteSessions.h"
#include "app/computer/KeepAwake.h"
#include "app/roles/UserActions.h"
#include "base/Format.h"
#include "core/agents/RuntimeStore.h"
#include "ui/art/TownArt.h"
#include "ui/kit/Mnemonics.h"
#include "ui/kit/PixelArt.h"
#include "ui/kit/Shortcuts.h"

#include <QApplication>
#include <QPainter>

namespace lumvane {
namespace {

using Policy = KeepAwakePolicy;

// The list doesn't own its elements, so it is good only for the call it is written in. The items
// copy the value they need.
template <class T>
using Choices = std::initializer_list<std::pair<const char*, T>>;

// No desktop tints a tray icon, and a panel may have any colour: white with a dark edge shows on all.
QIcon trayIcon(bool awake)
{
    constexpr int pixel = 4;
    constexpr int edge = 2;
    const Sprite rows = TownArt::icon(awake ? "sun" : "moon");
    const QImage outline = PixelArt::templateImage(rows, pixel, Qt::black);
    // Leaves one sprite pixel, 4, free around the longer side, so that the edge of 2 isn't cut
    // off. An outline of 64 by 56 gives a side of 72 and the corner (4, 8); shifted by 2 either
    // way it covers 2 to 70 across.
    const int side = std::max(outline.width(), outline.height()) + 2 * pixel;
    const QPoint corner((side - outline.width()) / 2, (side - outline.height()) / 2);

    QPixmap picture(side, side);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // The black shape, shifted diagonally to all four sides, sticks out from under the white one
    // drawn last, and that is the dark edge.
    for (const QPoint offset : {QPoint(-edge, -edge), {edge, -edge}, {-edge, edge}, {edge, edge}})
        painter.drawImage(corner + offset, outline);
    painter.drawImage(corner, PixelArt::templateImage(rows, pixel, Qt::white));
    painter.end();
    return picture;
}

// Changes one field in a fresh copy of the policy, so the other fields keep what they hold now and
// not what they held when the menu was built. T is deduced from the field alone; otherwise
// std::nullopt for an optional field would not compile.
template <class T>
void change(KeepAwake& awake, T Policy::* field, std::type_identity_t<T> value)
{
    Policy policy = awake.policy();
    policy.*field = value;
    awake.setPolicy(policy);
}

// The new value is settled when the menu is built: an item that shows off sets on. This holds
// because a changed policy brings a new menu.
void toggle(Menu& menu, const QString& title, KeepAwake& awake, bool Policy::* field)
{
    const bool on = awake.policy().*field;
    menu.check(title, on, [=, &awake] { change(awake, field, !on); });
}

template <class T>
void picker(Menu& menu, const QString& title, KeepAwake& awake, T Policy::* field, Choices<T> choices)
{
    menu.submenu(title, [&](Menu& submenu) {
        for (const auto& [label, value] : choices)
            submenu.check(label, awake.policy().*field == value,
                          [field, value, &awake] { change(awake, field, value); });
    });
}

QString takingLine(const RuntimeStore& runtime)
{
    if (runtime.takesSessions())
        return "Taking sessions from your workspace";
    const auto reason = runtime.backgroundUpSkip();
    return reason ? "Not taking sessions: " + *reason : QString("Not taking sessions");
}

void takingSessions(Menu& menu, const RuntimeStore& runtime, RemoteSessions& remote)
{
    using Setup = RemoteSessions::RemoteSetup;
    const BackgroundUp::Check check = remote.check();
    menu.note(takingLine(runtime));
    // The tick is the opposite of check.off, so the value to set is check.off itself: while it is
    // true the item is unticked, and choosing it passes true. Without a cli the item is dimmed.
    menu.check(
        "Take Sessions on This Computer", !check.off, [&remote, on = check.off] { remote.setTakeSessions(on); },
        check.cli.has_value());
    if (remote.remoteReady())
        return;

    const Setup setup = remote.remoteSetup();
    menu.item(
        setup.state == Setup::linking ? "Finish Linking in Your Browser" : "Work From Anywhere While Plugged In…",
        [&remote] { remote.setUpRemoteSessions(); }, !setup.running());
    if (setup.state == Setup::failed)
        menu.note(setup.message);
}

void keepingAwake(Menu& menu, KeepAwake& awake)
{
    menu.note(awake.decision().reason);
    picker(menu, "Keep Awake", awake, &Policy::mode,
           {{"While Taking Sessions", Policy::Mode::whileTakingSessions},
            {"While Agents Work", Policy::Mode::whileAgentsWork},
            {"Until Turned Off", Policy::Mode::always},
            {"Never", Policy::Mode::off}});
    menu.submenu("Keep Awake For", [&awake](Menu& submenu) {
        for (const auto& [label, minutes] :
             Choices<int>{{"15 Minutes", 15}, {"1 Hour", 60}, {"2 Hours", 120}, {"4 Hours", 240}, {"8 Hours", 480}})
            submenu.item(label,
                         [minutes, &awake] { change(awake, &Policy::until, Dates::now().addSecs(minutes * 60)); });
    });
    // Shown only while a timed session runs; choosing it clears the end time and leaves the mode
    // as it was.
    if (const auto until = awake.timedUntil()) {
        menu.item("End Timed Session (" + Format::time(*until) + ")",
                  [&awake] { change(awake, &Policy::until, std::nullopt); });
    }
}

void powerRules(Menu& menu, KeepAwake& awake)
{
    toggle(menu, "Keep the Screen On", awake, &Policy::keepDisplayOn);
    toggle(menu, "Only While Plugged In", awake, &Policy::onlyOnPower);
    picker(menu, "On Battery, Sleep Below", awake, &Policy::minBattery,
           {{"No Limit", 0}, {"10%", 10}, {"20%", 20}, {"30%", 30}, {"50%", 50}});

    const bool lid = awake.policy().lidClosed;
    // Turning it off is a plain change of the policy, but turning it on is a task of its own that
    // is launched and not waited for. The tick is read from the policy, so it shows on only once
    // lidClosed is set there.
    menu.check("Keep Working With the Lid Closed", lid,
               [lid, &awake] { lid ? change(awake, &Policy::lidClosed, false) : launch(awake.enableLid()); });
    if (lid && awake.lidHeldElsewhere())
        menu.note("The lid setting is held by lumvane up or by you");
    if (const auto error = awake.lidError())
        menu.note(*error);
}

void fill(Menu& menu, const MenuBarExtra::Needs& needs, const Action& openWindow)
{
    takingSessions(menu, needs.runtime, needs.remote);
    keepingAwake(menu.separator(), needs.keepAwake);
    powerRules(menu.separator(), needs.keepAwake);
    menu.separator().item("Open Lumvane", openWindow).item("Quit Lumvane", QApplication::quit);
    // The keys go to the last item, which is Quit as long as nothing is added after it.
    menu.actions().constLast()->setShortcuts(Shortcuts::keys(Command::quit));
}

// Whether two menus hold items of the same kinds in the same order, their submenus too.
bool sameShape(const QMenu& one, const QMenu& other)
{
    const QList<QAction*> ones = one.actions();
    const QList<QAction*> others = other.actions();
    if (ones.size() != others.size())
        return false;
    for (qsizetype index = 0; index < ones.size(); ++index) {
        const QAction* mine = ones[index];
        const QAction* theirs = others[index];
        // The nots reduce the pointers to whether there is a submenu; the submenus themselves are
        // different objects in the two menus.
        if (mine->isSeparator() != theirs->isSeparator() || !mine->menu() != !theirs->menu())
            return false;
        if (mine->menu() && !sameShape(*mine->menu(), *theirs->menu()))
            return false;
    }
    return true;
}

// Gives `shown` the items of `built`: each shows what its twin shows and choosing it chooses the twin, no longer the
// twin in `before`, which `shown` mirrored until now. Where the two have the same shape the items stay and only change,
// so that an open menu keeps its open submenu and the item that the keys are at.
void mirror(QMenu& shown, const QMenu& built, const QMenu* before)
{
    if (!sameShape(shown, built)) {
        // The items that were tied to the former twins are about to go, so there is nothing left
        // to disconnect from them.
        before = nullptr;
        // clear() deletes the actions but not the submenus, which are children of `shown` and
        // would pile up with each new shape.
        for (const QAction* each : shown.actions())
            delete each->menu();
        shown.clear();
        for (const QAction* each : built.actions()) {
            if (each->isSeparator())
                shown.addSeparator();
            else if (each->menu())
                shown.addMenu(new QMenu(&shown));
            else
                shown.addAction(QString());
        }
    }
    shown.setToolTipsVisible(built.toolTipsVisible());
    const QList<QAction*> items = shown.actions();
    const QList<QAction*> twins = built.actions();
    const QList<QAction*> formers = before ? before->actions() : QList<QAction*>();
    for (qsizetype index = 0; index < twins.size(); ++index) {
        QAction* item = items[index];
        QAction* twin = twins[index];
        // Null when there is no former menu, since value() allows an index past the end.
        const QAction* former = formers.value(index);
        if (twin->isSeparator())
            continue;
        item->setText(twin->text());
        item->setEnabled(twin->isEnabled());
        item->setToolTip(twin->toolTip());
        if (twin->menu()) {
            item->menu()->setTitle(twin->menu()->title());
            mirror(*item->menu(), *twin->menu(), former ? former->menu() : nullptr);
            continue;
        }
        item->setCheckable(twin->isCheckable());
        item->setChecked(twin->isChecked());
        item->setShortcuts(twin->shortcuts());
        // The former twin lives on until the event loop deletes it. Without this, an item that
        // stayed would trigger both the old choice and the new one.
        if (former)
            QObject::disconnect(item, nullptr, former, nullptr);
        QObject::connect(item, &QAction::triggered, twin, [twin] { twin->trigger(); });
    }
}

} // namespace

MenuBarExtra::MenuBarExtra(const Needs& needs, const Action& openWindow)
{
    // Runs once right away too, so that the icon has its picture before it is shown below.
    onChange(
        this, [&keepAwake = needs.keepAwake] { return keepAwake.decision().system; },
        [this](bool awake) {
            m_icon.setIcon(trayIcon(awake));
            m_icon.setToolTip(awake ? "Lumvane: keeping this computer awake" : "Lumvane");
        },
        Initially::call);

    // Qt ticks an item as it is chosen, even when the choice then changes nothing; hence the count of choices.
    const Live<int> choices;
    // The items are built afresh on every change, out of sight, and the shown menu takes them over.
    watch(this, [=, this] {
        // Read only so that a choice runs this again. Choosing "Never" when it is ticked already
        // unticks it and leaves the policy as it was; the higher count still brings a new menu,
        // and with it the tick.
        std::ignore = *choices;
        auto* built = new Menu(&m_menu);
        fill(*built, needs, openWindow);
        Mnemonics::assign(built);
        // The search goes down through all levels, so the items of submenus count as well.
        for (QAction* action : built->findChildren<QAction*>())
            connect(action, &QAction::triggered, this, [choices] { choices.set(*choices + 1); });
        mirror(m_menu, *built, m_built);
        // The last items may be the ones being chosen right now.
        if (m_built)
            m_built->deleteLater();
        m_built = built;
    });
    connect(&m_menu, &QMenu::aboutToShow, this, [&remote = needs.remote] { launch(remote.refresh()); });
    // A plain click opens the window; other kinds of activation are left to the context menu.
    connect(&m_icon, &QSystemTrayIcon::activated, this, [openWindow](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            openWindow();
    });
    m_icon.setContextMenu(&m_menu);
    m_icon.show();
}

} // namespace lumvane
