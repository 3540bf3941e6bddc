#include "e2e/RealWindow.h"

#include "app/computer/KeepAwake.h"
#include "app/pages/BrowserStore.h"
#include "app/roles/Navigation.h"
#include "app/roles/SessionStarter.h"
#include "app/roles/UserActions.h"
#include "app/sessions/LocalSessionStore.h"
#include "app/sessions/SideChatStore.h"
#include "base/Paths.h"
#include "core/cloud/CloudStore.h"
#include "support/StandInBackend.h"
#include "support/app/SampleWorld.h"
#include "support/ui/Screen.h"
#include "ui/kit/Button.h"
#include "ui/kit/Mnemonics.h"
#include "ui/kit/Overlay.h"
#include "ui/kit/Page.h"
#include "ui/kit/ScrollArea.h"
#include "ui/kit/Text.h"
#include "ui/kit/Widgets.h"
#include "ui/projects/ProjectMetrics.h"
#include "ui/sidebar/Folds.h"
#include "ui/sidebar/Sidebar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>

namespace lumvane::test {
namespace {

constexpr QSize smallest(900, 560);
constexpr QSize largest(2560, 1440);

QMenuBar* menuBarOf(const RealWindow& window)
{
    return qobject_cast<QMainWindow*>(window.window())->menuBar();
}

QWidget* focused()
{
    return QApplication::focusWidget();
}

bool inSidebar(const QWidget* widget)
{
    return widget && Widgets::ancestor<Sidebar>(widget);
}

// The control of the sidebar that the keys are at, by its name or its first text.
QString keyboardPlace(const RealWindow& window)
{
    for (const QAbstractButton* control : Widgets::descendants<QAbstractButton>(window.window())) {
        if (inSidebar(control) && Widgets::showsFocus(control))
            return withoutIsolates(control->accessibleName().isEmpty() ? Mnemonics::stripped(control->text())
                                                                       : control->accessibleName());
    }
    return {};
}

// Presses the key until the keys are at `place`, and fails after as many presses as `most`.
testing::AssertionResult walkTo(const RealWindow& window, const QString& key, const QString& place, int most = 80)
{
    QStringList passed;
    for (int press = 0; press < most; ++press) {
        if (keyboardPlace(window) == place)
            return testing::AssertionSuccess();
        passed << keyboardPlace(window);
        window.press(key);
    }
    return testing::AssertionFailure() << "Passed " << passed.join(" | ").toStdString();
}

QString openMenuTitle()
{
    const auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    return menu ? Mnemonics::stripped(menu->title()) : QString();
}

QMenu* menuOf(const RealWindow& window, const QString& title)
{
    for (QAction* action : menuBarOf(window)->actions()) {
        if (Mnemonics::stripped(action->text()) == title)
            return action->menu();
    }
    return nullptr;
}

// The letter that the title of an action is marked with, as xdotool names the key.
QString letterOf(const QList<QAction*>& actions, const QString& title)
{
    for (const QAction* action : actions) {
        const QString text = action->text();
        if (Mnemonics::stripped(text) != title)
            continue;
        const qsizetype mark = text.indexOf(QRegularExpression("&[^&]"));
        return mark < 0 ? QString() : text.mid(mark + 1, 1).toLower();
    }
    return {};
}

// Chooses an item of the open menu by its letter: once where no other item has it, else as often as it takes to reach
// it, and then Return.
void chooseByLetter(const RealWindow& window, const QMenu* menu, const QString& title)
{
    const QString letter = letterOf(menu->actions(), title);
    ASSERT_FALSE(letter.isEmpty()) << title.toStdString();
    QList<QAction*> sharing = menu->actions();
    sharing.removeIf([&](const QAction* action) {
        return action->isSeparator()
            || letterOf({const_cast<QAction*>(action)}, Mnemonics::stripped(action->text())) != letter;
    });
    if (sharing.size() == 1) {
        window.press(letter);
        return;
    }
    const auto at = std::ranges::find_if(
        sharing, [&](const QAction* action) { return Mnemonics::stripped(action->text()) == title; });
    window.press(QStringList(at - sharing.begin() + 1, letter).join(u' ') + " Return");
}

QRect onScreen(const QWidget* widget)
{
    return {widget->mapToGlobal(QPoint()), widget->size()};
}

// What a sheet may cover: the window below its menu bar.
QRect sheetRoom(const RealWindow& window)
{
    const QWidget* central = qobject_cast<QMainWindow*>(window.window())->centralWidget();
    return onScreen(central);
}

// A control as the failures name it.
QString nameOf(const QWidget* widget)
{
    if (!widget->accessibleName().isEmpty())
        return widget->accessibleName();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget); button && !button->text().isEmpty())
        return Mnemonics::stripped(button->text());
    return widget->metaObject()->className();
}

QString named(const QList<QWidget*>& controls)
{
    QStringList names;
    for (const QWidget* control : controls)
        names << nameOf(control);
    return names.join(" | ");
}

// Whether reading comes to `a` before `b`: the child of their nearest common ancestor that holds `a` lies wholly above
// the one that holds `b`, or level with it and to its left.
bool readBefore(const QWidget* a, const QWidget* b)
{
    const auto line = [](const QWidget* widget) {
        QList<const QWidget*> above;
        for (; widget; widget = widget->parentWidget())
            above.prepend(widget);
        return above;
    };
    const QList<const QWidget*> toA = line(a);
    const QList<const QWidget*> toB = line(b);
    qsizetype shared = 0;
    while (shared < toA.size() && shared < toB.size() && toA[shared] == toB[shared])
        ++shared;
    const QRect placeA = toA.value(shared, a)->geometry();
    const QRect placeB = toB.value(shared, b)->geometry();
    if (placeA.bottom() < placeB.top() || placeB.bottom() < placeA.top())
        return placeA.bottom() < placeB.top();
    return placeA.right() < placeB.left();
}

// The controls that Tab visits once round from where the focus is. Ctrl+Tab leaves one that keeps Tab, as a terminal
// does.
QList<QWidget*> tabRound(const RealWindow& window)
{
    QList<QWidget*> round;
    for (int press = 0; press < 150; ++press) {
        const QWidget* before = focused();
        window.press("Tab");
        if (focused() == before)
            window.press("ctrl+Tab");
        if (!focused() || round.contains(focused()))
            break;
        round << focused();
    }
    return round;
}

// Where Tab goes back against reading order, once round.
QString backSteps(QList<QWidget*> round)
{
    // The one step back that belongs is from the last control to the first.
    qsizetype first = 0;
    for (qsizetype at = 1; at < round.size(); ++at) {
        if (readBefore(round[at], round[at - 1]) && std::exchange(first, at) != 0)
            return "Tab goes back twice: " + named(round);
    }
    std::ranges::rotate(round, round.begin() + first);
    for (qsizetype later = 1; later < round.size(); ++later) {
        for (qsizetype earlier = 0; earlier < later; ++earlier) {
            if (readBefore(round[later], round[earlier]))
                return nameOf(round[later]) + " comes after " + nameOf(round[earlier]) + ": " + named(round);
        }
    }
    return {};
}

// Whether the focus shows from the start, and Tab goes round the active window in reading order.
testing::AssertionResult walksInReadingOrder(const RealWindow& window)
{
    QStringList faults;
    if (const QWidget* start = focused(); start && !Widgets::showsFocus(start))
        faults << nameOf(start) + " has the focus but doesn't show it.";
    const QList<QWidget*> round = tabRound(window);
    faults << (round.isEmpty() ? "Tab reaches nothing." : backSteps(round));
    faults.removeAll(QString());
    if (faults.isEmpty())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << faults.join(u' ').toStdString();
}

// Where the focus is in the active window, or in its sheet, by name; none when it is nowhere.
QString focusName()
{
    const QWidget* widget = focused();
    return widget ? nameOf(widget) : "none";
}

// The focus starts at `name`, and shows it.
testing::AssertionResult startsAt(const QString& name)
{
    const QWidget* start = focused();
    if (!start || nameOf(start) != name)
        return testing::AssertionFailure() << "starts at " << focusName().toStdString();
    if (!Widgets::showsFocus(start))
        return testing::AssertionFailure() << name.toStdString() << " doesn't show the focus";
    return testing::AssertionSuccess();
}

// Each button of the sheet in front has a letter that no other of its buttons has, but those whose title another
// has too.
testing::AssertionResult everyButtonHasALetter(const RealWindow& window)
{
    Overlay* sheet = Overlay::topmost(window.window());
    if (!sheet)
        return testing::AssertionSuccess();
    QList<Button*> buttons = Widgets::descendants<Button>(sheet);
    buttons.removeIf([](const Button* button) {
        return !button->isVisible() || !button->showsTitle() || button->title().isEmpty();
    });
    QStringList titles;
    for (const Button* button : buttons)
        titles << button->title();
    QMap<QChar, QStringList> holders;
    QStringList without;
    for (const Button* button : buttons) {
        if (const auto at = button->letter())
            holders[button->title()[*at].toLower()] << button->title();
        else if (titles.count(button->title()) == 1)
            without << button->title();
    }
    QStringList faults;
    if (!without.isEmpty())
        faults << "without a letter: " + without.join(", ");
    for (const QStringList& sharing : holders) {
        if (sharing.size() > 1)
            faults << "sharing one: " + sharing.join(", ");
    }
    if (faults.isEmpty())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << faults.join("; ").toStdString();
}

TEST(Keyboard, TabWalksTheWelcomeInReadingOrder)
{
    const RealWindow window({.firstRun = true});
    ASSERT_TRUE(window.comesToShow("Set up one tool to start."));
    // The first control of the page, and never the sign-in halfway down, which the first Space would press.
    std::ignore = waitUntil([] { return focusName() == "Set up a tool"; });
    EXPECT_TRUE(startsAt("Set up a tool")) << "welcome";
    EXPECT_TRUE(walksInReadingOrder(window)) << "welcome";
}

// The window of a signed-in user with a crowded world, whose pages and sheets are walked a few at a time.
class KeyboardWalk : public testing::Test {
protected:
    using Mode = Navigation::Mode;

    // A page keeps the focus where it was; a window or sheet that opens starts at the control named, with its ring.
    struct Place {
        QString name;
        std::function<void()> open;
        QString start;
    };

    void SetUp() override
    {
        backend.use();
        window.emplace();
        world.emplace(model());
        await(model().cloud().signIn(StandInBackend::email, StandInBackend::password));
        ASSERT_TRUE(waitUntil([&] { return !model().cloud().computers().isEmpty(); }));
        window->resize(1280, 800);
    }

    AppModel& model() const { return window->model(); }
    std::function<void()> to(Mode mode) const
    {
        return [this, mode] { model().navigation().setMode(mode); };
    }
    std::function<void()> show(const Selection& selection) const
    {
        return [this, selection] { model().navigation().show(selection); };
    }
    std::function<void()> fromMenu(const QString& menu, const QString& item) const
    {
        return [this, menu, item] {
            window->openMenu(menu);
            window->choose(item);
        };
    }

    void walk(const QList<Place>& places) const
    {
        for (const auto& [name, open, start] : places) {
            open();
            ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow(); }));
            settle();
            if (!start.isEmpty()) {
                std::ignore = waitUntil([&] { return focusName() == start; });
                EXPECT_TRUE(startsAt(start)) << name.toStdString();
            }
            EXPECT_TRUE(everyButtonHasALetter(*window)) << name.toStdString();
            window->saveScreenshots("keys-" + QString(name).replace(u' ', u'-'));
            EXPECT_TRUE(walksInReadingOrder(*window)) << name.toStdString();
            if (Overlay::topmost(window->window()) || QApplication::activeWindow() != window->window()) {
                window->press("Escape");
                ASSERT_TRUE(waitUntil([&] {
                    return QApplication::activeWindow() == window->window() && !Overlay::topmost(window->window());
                }));
            }
        }
    }

    StandInBackend backend;
    std::optional<RealWindow> window;
    std::optional<SampleWorld> world;
};

TEST_F(KeyboardWalk, TabWalksTheFirstPagesInReadingOrder)
{
    walk({
        {"map", to(Mode::map)},
        {"home", [&] { model().navigation().showHome(); }},
        // A project that comes while the page is open.
        {"new session",
         [&] {
             model().navigation().setMode(Mode::newSession);
             settle();
             model().starter().openProjects({makeRepository("code/kiln")});
         }},
        {"run session", [&] { model().navigation().setRunOn(model().cloud().computers().first()); }},
        {"grid", to(Mode::grid)},
        {"org", to(Mode::org)},
        {"chat", to(Mode::chat)},
    });
}

TEST_F(KeyboardWalk, TabWalksTheOtherPagesInReadingOrder)
{
    walk({
        {"worktrees",
         [&] {
             to(Mode::worktrees)();
             ASSERT_TRUE(waitUntil([&] { return window->showsWorktreeCosts(); }));
         }},
        {"relays", to(Mode::relays)},
        {"skills", to(Mode::skills)},
        {"tools", to(Mode::tools)},
        {"usage", to(Mode::usage)},
        {"session", show(Selection::terminal(world->needsApproval))},
        {"outside session", show(Selection::claudeSession(world->outsideWorking))},
    });
}

TEST_F(KeyboardWalk, TabWalksEverySheetAndWindowInReadingOrder)
{
    walk({
        {"new session sheet", [&] { model().navigation().showNewAgent = true; },
         "Optional. Defaults to what it works on."},
        {"about", fromMenu("Lumvane", "About Lumvane"), "OK"},
        {"notice", [&] { model().actions().notice = "The folder is gone."; }, "OK"},
        {"add agents", [&] { model().navigation().showAddAgents = true; }, "Done"},
        {"settings", [&] { window->press(Command::settings); }, "Theme"},
        {"docker and api keys", fromMenu("Computer", "Docker and API Keys…"), "Docker"},
    });
}

// Go to… takes the focus into the page that it opens, and the sidebar's keys follow to the page's row.
TEST_F(KeyboardWalk, GoToTakesTheFocusIntoThePageItOpens)
{
    const QList<std::pair<QString, QString>> reached{{"relays", "Relays"}, {"skills", "Skills"}, {"map", "Map"}};
    for (const auto& [typed, row] : reached) {
        model().navigation().showHome();
        window->press(Command::goTo);
        ASSERT_TRUE(waitUntil([&] { return Overlay::topmost(window->window()); }));
        window->type(typed);
        window->press("Return");
        ASSERT_TRUE(waitUntil([&] {
            const auto* page = focused() ? Widgets::ancestor<Page>(focused()) : nullptr;
            return page && page->isVisible() && !inSidebar(focused());
        })) << typed.toStdString()
            << ": " << focusName().toStdString();
        EXPECT_TRUE(walkTo(*window, "Tab", row)) << typed.toStdString();
    }
}

TEST(Keyboard, TheSidebarIsOneStopThatTheKeysWalk)
{
    RealWindow window;
    AppModel& model = window.model();
    const SampleWorld world(model);
    window.resize(1200, 800);
    model.navigation().showHome();

    // Tab comes to the sidebar's list once, and leaves it with the next press.
    const auto atList = [] { return inSidebar(focused()) && dynamic_cast<ScrollArea*>(focused()); };
    for (int press = 0; press < 40 && !atList(); ++press)
        window.press("Tab");
    ASSERT_TRUE(atList());
    QWidget* list = focused();
    // Round the window and back: none of the list's rows is a stop of its own.
    int stops = 0;
    do {
        window.press("Tab");
        EXPECT_TRUE(focused() == list || !list->isAncestorOf(focused()));
    } while (focused() != list && ++stops < 60);
    EXPECT_EQ(focused(), list);
    EXPECT_GT(stops, 0);
    window.press("Tab shift+Tab");
    EXPECT_EQ(focused(), list);

    window.press("Home");
    EXPECT_EQ(keyboardPlace(window), "New session");
    window.press("Down");
    EXPECT_EQ(keyboardPlace(window), "Search");
    window.press("Return");
    ASSERT_TRUE(waitUntil([&] { return model.navigation().showSearch.value(); }));
    window.press("Escape");
    ASSERT_TRUE(waitUntil([&] { return !Overlay::topmost(window.window()); }));
    EXPECT_EQ(focused(), list);

    // A project: the menu key opens its menu, Right reaches its "+" button, Space folds it, and Return opens a
    // session.
    ASSERT_TRUE(walkTo(window, "Down", "storefront"));
    window.press("Menu");
    ASSERT_TRUE(waitUntil([] { return QApplication::activePopupWidget(); }));
    EXPECT_TRUE(Screen::menuTitles().contains("Show in Files"));
    window.press("Escape");
    ASSERT_TRUE(waitUntil([] { return !QApplication::activePopupWidget(); }));
    EXPECT_EQ(keyboardPlace(window), "storefront");
    window.press("Right");
    EXPECT_EQ(keyboardPlace(window), "New session in storefront");
    window.press("Left Left");
    EXPECT_EQ(keyboardPlace(window), "Collapse storefront");
    const QString fold = Folds::project(world.storefront);
    window.press("space");
    EXPECT_FALSE(Folds::isOpen(fold));
    window.press("space");
    EXPECT_TRUE(Folds::isOpen(fold));
    ASSERT_TRUE(walkTo(window, "Down", "Fix the checkout total"));

    // The menu key opens the row's menu.
    for (const QString& key : {"Menu", "shift+F10"}) {
        window.press(key);
        ASSERT_TRUE(waitUntil([] { return QApplication::activePopupWidget(); })) << key.toStdString();
        EXPECT_TRUE(Screen::menuTitles().contains("Rename…"));
        window.press("Escape");
        ASSERT_TRUE(waitUntil([] { return !QApplication::activePopupWidget(); }));
    }

    // To the end of the list, through the rows that had no widgets before, and back.
    window.saveScreenshots("sidebar-keys");
    ASSERT_TRUE(walkTo(window, "Down", "Map"));
    window.press("End");
    EXPECT_EQ(keyboardPlace(window), "Map");
    window.press("Home");
    EXPECT_EQ(keyboardPlace(window), "New session");

    // Return opens the session, whose terminal then takes the keys.
    ASSERT_TRUE(walkTo(window, "Down", "Fix the checkout total"));
    window.press("Return");
    EXPECT_TRUE(waitUntil([&] { return model.navigation().selection() == Selection::terminal(world.needsApproval); }));
}

// The keys follow a click on a row of the sidebar, and the side chat's keys hand them to its field.
TEST(Keyboard, AClickOrTheSideChatsKeysTakeTheKeys)
{
    RealWindow window;
    AppModel& model = window.model();
    const SampleWorld world(model);
    model.navigation().show(Selection::claudeSession(world.outsideWorking));
    window.click("Org chart");
    ASSERT_TRUE(waitUntil([&] { return model.navigation().mode() == Navigation::Mode::org; }));
    EXPECT_TRUE(inSidebar(focused()));
    EXPECT_EQ(keyboardPlace(window), "Org chart");

    model.navigation().show(Selection::claudeSession(world.outsideWorking));
    window.click("Migrate the image cache");
    window.press(Command::sideChat);
    ASSERT_TRUE(waitUntil([&] { return model.side().shown.value(); }));
    EXPECT_TRUE(waitUntil([&] { return focused() == window.get("Ask a side question"); }))
        << (focused() ? focused()->metaObject()->className() : "nothing");
}

TEST(Keyboard, F10AndTheMarkedLettersOpenEveryMenu)
{
    RealWindow window;
    AppModel& model = window.model();
    const QStringList titles{"Lumvane", "File", "View", "Computer", "Session", "Help"};

    window.press("F10");
    for (const QString& title : titles) {
        EXPECT_TRUE(waitUntil([&] { return openMenuTitle() == title; })) << openMenuTitle().toStdString();
        // A submenu opens first where the menu begins with one.
        window.press(openMenuTitle() == "View" ? "Right Right" : "Right");
    }
    window.press("Escape Escape");
    ASSERT_TRUE(waitUntil([] { return !QApplication::activePopupWidget(); }));

    const QList<QAction*> bar = menuBarOf(window)->actions();
    for (const QString& title : titles) {
        const QString letter = letterOf(bar, title);
        ASSERT_FALSE(letter.isEmpty()) << title.toStdString();
        window.press("alt+" + letter);
        EXPECT_TRUE(waitUntil([&] { return openMenuTitle() == title; })) << title.toStdString();
        window.press("Escape Escape");
        ASSERT_TRUE(waitUntil([] { return !QApplication::activePopupWidget(); }));
    }

    // Each item of a menu that can be chosen has a letter of its own, as it opens. (The Session menu holds more titles
    // than its titles have letters, so one that can't be chosen now goes without.)
    for (const QString& title : titles) {
        window.press("alt+" + letterOf(bar, title));
        ASSERT_TRUE(waitUntil([&] { return openMenuTitle() == title; }));
        QMap<QString, QStringList> holders;
        for (const QAction* action : menuOf(window, title)->actions()) {
            const QString text = Mnemonics::stripped(action->text());
            if (!action->isSeparator() && action->isEnabled() && !text.isEmpty())
                holders[letterOf({const_cast<QAction*>(action)}, text)] << text;
        }
        for (const auto& [letter, items] : holders.asKeyValueRange())
            EXPECT_EQ(items.size(), 1) << title.toStdString() << ": " << items.join(", ").toStdString();
        window.press("Escape Escape");
        ASSERT_TRUE(waitUntil([] { return !QApplication::activePopupWidget(); }));
    }

    // An item's letter chooses it.
    window.press("alt+" + letterOf(bar, "Session"));
    ASSERT_TRUE(waitUntil([&] { return openMenuTitle() == "Session"; }));
    chooseByLetter(window, menuOf(window, "Session"), "Worktrees");
    EXPECT_TRUE(waitUntil([&] { return model.navigation().mode() == Navigation::Mode::worktrees; }));
}

TEST(Keyboard, TheLettersOfTheTrayMenuChooseItsItems)
{
    RealWindow window;
    KeepAwake& awake = window.model().keepAwake();
    const QWidgetList windows = QApplication::topLevelWidgets();
    const auto found = std::ranges::find_if(windows, [](QWidget* each) {
        const auto* menu = qobject_cast<QMenu*>(each);
        return menu && !qobject_cast<QMenu*>(menu->parent()) && !letterOf(menu->actions(), "Keep Awake For").isEmpty();
    });
    ASSERT_NE(found, windows.end());
    auto* tray = qobject_cast<QMenu*>(*found);

    // No tray stands on this desktop, so the menu is opened as a click on its icon would.
    tray->popup(window.window()->geometry().center());
    ASSERT_TRUE(
        waitUntil([&] { return QApplication::activePopupWidget() == tray && tray->windowHandle()->isExposed(); }));
    chooseByLetter(window, tray, "Keep Awake For");
    const auto opened = [&](const QString& title) {
        const auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu && Mnemonics::stripped(menu->title()) == title;
    };
    ASSERT_TRUE(waitUntil([&] { return opened("Keep Awake For"); }));
    // What the menu shows changes while it is open, as when the check that its opening starts comes back; what the
    // keys have opened stays open.
    KeepAwakePolicy policy = awake.policy();
    policy.minBattery = 30;
    awake.setPolicy(policy);
    settle();
    ASSERT_TRUE(opened("Keep Awake For"));
    EXPECT_TRUE(tray->isVisible());
    chooseByLetter(window, qobject_cast<QMenu*>(QApplication::activePopupWidget()), "1 Hour");
    EXPECT_TRUE(waitUntil([&] { return awake.policy().until.has_value(); }));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST(Keyboard, EscapeClosesEverySheetAndCtrlWOrEscapeEveryWindow)
{
    RealWindow window;
    const SampleWorld world(window.model());
    const QRect main = window.window()->frameGeometry();
    const auto other = [&] {
        return QApplication::activeWindow() != window.window() ? QApplication::activeWindow() : nullptr;
    };
    const auto openWindow = [&](const QString& keys) {
        for (const QString& key : keys.split(u' '))
            window.press(key);
        return waitUntil([&] { return other() && other()->isVisible(); });
    };
    for (const QString& closing : {"ctrl+w", "Escape"}) {
        ASSERT_TRUE(openWindow("ctrl+comma"));
        QWidget* settings = other();
        EXPECT_EQ(settings->windowTitle(), "Settings — Lumvane");
        EXPECT_LE((settings->frameGeometry().center() - main.center()).manhattanLength(), 8);
        EXPECT_TRUE(settings->screen()->availableGeometry().contains(settings->frameGeometry()));
        window.press(closing);
        EXPECT_TRUE(waitUntil([&] { return !other(); })) << closing.toStdString();

        const QString computer = letterOf(menuBarOf(window)->actions(), "Computer");
        ASSERT_TRUE(openWindow("alt+" + computer + " Return"));
        EXPECT_EQ(other()->windowTitle(), "Docker and API Keys — Lumvane");
        EXPECT_LE((other()->frameGeometry().center() - main.center()).manhattanLength(), 8);
        EXPECT_TRUE(other()->screen()->availableGeometry().contains(other()->frameGeometry()));
        window.press(closing);
        EXPECT_TRUE(waitUntil([&] { return !other(); })) << closing.toStdString();
    }

    // The sheets that keys open, and those that the menus open.
    const QList<std::pair<Command, QString>> sheets{
        {Command::goTo, "Show the map"},
        {Command::search, "Recent"},
        {Command::addAgents, "Agents join a workspace, so sign in first."},
    };
    for (const auto& [command, shown] : sheets) {
        window.press(command);
        ASSERT_TRUE(window.comesToShow(shown));
        window.press("Escape");
        EXPECT_TRUE(waitUntil([&] { return !Overlay::topmost(window.window()); })) << shown.toStdString();
    }
    const QList<std::pair<QString, QString>> items{
        {"Help", "Report a Problem…"},
        {"Session", "Add Machine…"},
        {"Session", "Show Changes"},
        {"Lumvane", "About Lumvane"},
    };
    for (const auto& [menu, item] : items) {
        window.model().navigation().show(Selection::claudeSession(world.outsideWorking));
        window.press("alt+" + letterOf(menuBarOf(window)->actions(), menu));
        ASSERT_TRUE(waitUntil([&] { return openMenuTitle() == menu; }));
        chooseByLetter(window, menuOf(window, menu), item);
        ASSERT_TRUE(waitUntil([&] { return Overlay::topmost(window.window()); })) << item.toStdString();
        window.press("Escape");
        EXPECT_TRUE(waitUntil([&] { return !Overlay::topmost(window.window()); })) << item.toStdString();
    }
}

TEST(Fitting, EverySheetAndMenuLiesInsideTheSmallestWindow)
{
    const StandInBackend backend;
    backend.use();
    RealWindow window;
    AppModel& model = window.model();
    const SampleWorld world(model);
    QStringList shops;
    for (int number = 0; number < 14; ++number)
        shops << makeRepository(QString("code/shop-%1").arg(number));
    await(model.cloud().signIn(StandInBackend::email, StandInBackend::password));
    window.resize(smallest.width(), smallest.height());
    model.navigation().show(Selection::terminal(world.needsApproval));

    const QList<std::pair<QString, std::function<void()>>> sheets{
        {"palette", [&] { model.navigation().showPalette = true; }},
        {"search", [&] { model.navigation().showSearch = true; }},
        {"new-agent", [&] { model.navigation().showNewAgent = true; }},
        {"add-agents", [&] { model.navigation().showAddAgents = true; }},
        {"add-machine", [&] { model.navigation().showAddMachine = true; }},
        {"report-problem", [&] { model.navigation().showReportProblem = true; }},
        {"rename", [&] { model.navigation().renaming = Navigation::Renaming{world.needsApproval, "Fix it"}; }},
        {"changes", [&] { model.navigation().changesFor = model.navigation().selectedTerminal(); }},
        {"sign-in", [&] { model.navigation().signInFor = "/town"; }},
        {"codex-hooks", [&] { model.navigation().showCodexApproval = true; }},
        {"notice", [&] { model.actions().notice = "The folder is gone."; }},
        {"long-notice", [&] { model.actions().notice = QString("fatal: the index is locked\n").repeated(60); }},
        {"update-result", [&] { model.navigation().showUpdateResult = true; }},
        {"about",
         [&] {
             window.openMenu("Lumvane");
             window.choose("About Lumvane");
         }},
        {"acp-registry",
         [&] {
             model.navigation().setMode(Navigation::Mode::tools);
             window.click("Browse");
         }},
        {"tool-picker",
         [&] {
             model.navigation().showHome();
             window.click("New session in storefront");
         }},
    };
    const QRect room = sheetRoom(window);
    for (const auto& [name, open] : sheets) {
        open();
        ASSERT_TRUE(waitUntil([&] { return Overlay::topmost(window.window()); })) << name.toStdString();
        settle();
        Overlay* sheet = Overlay::topmost(window.window());
        const auto* panel = qobject_cast<const QWidget*>(sheet->children().first());
        EXPECT_TRUE(room.contains(onScreen(panel))) << name.toStdString();
        window.saveScreenshots("fitting-" + name);
        window.press("Escape");
        ASSERT_TRUE(waitUntil([&] { return !Overlay::topmost(window.window()); })) << name.toStdString();
    }

    // A button's long menu opens upwards where only that keeps it in the window.
    model.starter().openProjects(shops);
    model.navigation().setMode(Navigation::Mode::newSession);
    const QWidget* folders = window.get("Project folder");
    for (int press = 0; press < 60 && focused() != folders; ++press)
        window.press("Tab");
    ASSERT_EQ(focused(), folders);
    window.press("space");
    ASSERT_TRUE(waitUntil([] { return QApplication::activePopupWidget(); }));
    const QWidget* menu = QApplication::activePopupWidget();
    EXPECT_TRUE(onScreen(window.window()).contains(menu->geometry()))
        << menu->geometry().height() << " at " << menu->geometry().top();
    window.saveScreenshots("fitting-folder-menu");
    window.press("Escape");
}

TEST(Fitting, AProjectsFiguresKeepToTheirTextAtEverySize)
{
    RealWindow window;
    AppModel& model = window.model();
    const SampleWorld world(model);
    model.navigation().show(Selection::project(world.storefront));
    ASSERT_TRUE(window.comesToShow("Worktrees and Git data"));
    for (const QSize size : {smallest, largest}) {
        window.resize(size.width(), size.height());
        settle();
        const QWidget* caption = window.get("Worktrees and Git data");
        const QWidget* tile = caption->parentWidget();
        const auto* figures = Widgets::ancestor<ProjectMetrics>(tile);
        ASSERT_NE(figures, nullptr);
        // The tile holds its caption whole, and the row of figures grows no taller than they are on a tall page.
        EXPECT_TRUE(tile->rect().contains(caption->geometry())) << size.width();
        EXPECT_LE(figures->height(), figures->sizeHint().height()) << size.width();
        window.saveScreenshots(QString("fitting-project-%1").arg(size.width()));
    }
}

TEST(Fitting, TheBrowsersAddressKeepsRoomBesideTheSideChat)
{
    RealWindow window;
    AppModel& model = window.model();
    const SampleWorld world(model);
    model.navigation().show(Selection::claudeSession(world.outsideWorking));
    window.press(Command::sideChat);
    window.press(Command::browser);
    ASSERT_TRUE(waitUntil([&] { return model.side().shown.value() && model.browser().shown.value(); }));
    window.resize(1120, smallest.height());
    settle();
    const auto* address = qobject_cast<QLineEdit*>(window.get("Address, or a port such as 3000"));
    ASSERT_NE(address, nullptr);
    // A local address fits whole, and the bar's buttons stay inside it.
    const auto fits = [&] {
        const QMargins frame = address->textMargins() + QMargins(8, 0, 8, 0);
        return address->width() - frame.left() - frame.right()
            >= address->fontMetrics().horizontalAdvance("localhost:3000");
    };
    EXPECT_TRUE(waitUntil(fits)) << address->width();
    const QWidget* close = window.get("Close browser");
    EXPECT_TRUE(close->parentWidget()->rect().contains(close->geometry()));
    window.saveScreenshots("fitting-address");

    // Where there is room, Annotate shows its title beside its glyph again.
    window.resize(1600, smallest.height());
    EXPECT_TRUE(waitUntil([&] { return window.get("Annotate")->width() > 2 * close->width(); }));
}

TEST(Fitting, ALongProjectNameAndPathTakeALineEachWithTheWholeInATip)
{
    RealWindow window;
    AppModel& model = window.model();
    const SampleWorld world(model);
    const QString name = QString("northern-hardware-cooperative-storefront-").repeated(3) + "shop";
    const QString folder = makeRepository("code/" + name);
    const QString path = Paths::abbreviatingHome(folder);
    model.starter().openProjects({folder});
    // On the page, not in the sidebar.
    const auto textShowing = [&](const QString& text) -> Text* {
        for (Text* each : Widgets::descendants<Text>(window.window())) {
            if (each->text() == text && each->isVisible() && !inSidebar(each))
                return each;
        }
        return nullptr;
    };
    const auto tip = [] {
        const QWidgetList all = QApplication::topLevelWidgets();
        const auto shown = std::ranges::find_if(
            all, [](const QWidget* each) { return each->isVisible() && each->windowType() == Qt::ToolTip; });
        return shown == all.end() ? QString() : visibleTexts(*shown).join(u'\n');
    };
    const QList<std::pair<QString, Action>> pages{
        {"home", [&] { model.navigation().showHome(); }},
        {"new-session", [&] { model.navigation().setMode(Navigation::Mode::newSession); }},
    };
    for (const auto& [page, open] : pages) {
        open();
        ASSERT_TRUE(waitUntil([&] { return textShowing(name) && textShowing(path); })) << page.toStdString();
        settle();
        const Text* long_ = textShowing(name);
        const Text* short_ = textShowing("storefront");
        // As tall as a short name, and the path keeps more than a lone "…".
        EXPECT_EQ(long_->height(), short_->height()) << page.toStdString();
        EXPECT_GE(textShowing(path)->shownText().size(), 12) << page.toStdString();
        window.saveScreenshots("fitting-long-project-" + page);
        window.hover(textShowing(name));
        EXPECT_TRUE(waitUntil([&] { return tip().contains(name) && tip().contains(path); })) << page.toStdString();
        window.hover("Settings");
    }
}

} // namespace
} // namespace lumvane::test
