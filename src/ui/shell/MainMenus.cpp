/*
 * Fills the window's menu bar, one function for each menu, all called once by install. Titles,
 * ticks and enabled states that are given as functions follow the model from then on, so nothing
 * here updates a menu later. The items for the selected session look the selection up again when
 * they are chosen. The items keep references to the model and the extra windows, so both must
 * outlive the menus.
 */
#include "ui/shell/MainMenus.h"

#include "app/AppModel.h"
#include "app/pages/BrowserStore.h"
#include "app/roles/Navigation.h"
#include "app/roles/SessionStarter.h"
#include "app/roles/UserActions.h"
#include "app/roles/WelcomeFlow.h"
#include "app/sessions/SessionWindow.h"
#include "app/sessions/SideChatStore.h"
#include "app/tools/ToolsStore.h"
#include "base/Settings.h"
#include "core/conversation/AgentVoice.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Mnemonics.h"
#include "ui/shell/ExtraWindows.h"
#include "ui/shell/MenuItems.h"
#include "ui/shell/UpdateResult.h"
#include "ui/terminal/TerminalPane.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

namespace lumvane::MainMenus {
namespace {

using Mode = Navigation::Mode;

constexpr double smallestText = 9;
constexpr double usualText = 13;
constexpr double largestText = 28;

struct PageItem {
    const char* title;
    Command key;
    Mode mode;
};

// One row for each page, in the order of the Session menu, where goingPlaces turns each row into
// an item that sets its mode.
constexpr PageItem pageItems[]{
    {"Map", Command::map, Mode::map},
    {"One Session", Command::oneSession, Mode::focus},
    {"All Sessions", Command::allSessions, Mode::grid},
    {"Org Chart", Command::orgChart, Mode::org},
    {"Chat", Command::chat, Mode::chat},
    {"Relays", Command::relays, Mode::relays},
    {"Skills", Command::skills, Mode::skills},
    {"Worktrees", Command::worktrees, Mode::worktrees},
    {"Coding Tools", Command::codingTools, Mode::tools},
    {"Usage", Command::usage, Mode::usage},
};

// Makes an action that only raises the flag; it never lowers it, so choosing the item while the
// flag is up changes nothing. The action keeps a reference to the flag, which must therefore
// outlive the menu.
Action setting(QProperty<bool>& flag)
{
    return [&flag] { flag = true; };
}

void updateItems(MenuItems& menu, AppModel& model)
{
    Updater& updater = model.updater();
    // The title is a function of the updater's state, so the one item is renamed as an update
    // moves on. Where updates aren't supported, both items stay in the menu but can't be chosen.
    menu.item([&updater] { return UpdateResult::stepTitle(updater.state()); },
              [&model] { UpdateResult::takeStep(model); }, updater.supported());
    menu.check(
        "Update Automatically",
        Binding<bool>([&updater] { return updater.automatic(); }, [&updater](bool on) { updater.setAutomatic(on); }),
        updater.supported());
}

void applicationMenu(QMainWindow* window, AppModel& model, ExtraWindows& windows)
{
    MenuItems menu(window, "Lumvane");
    menu.item("About Lumvane", [window] {
        make<Alert>("Lumvane", "Version " + QApplication::applicationVersion()).button("OK").open(window);
    });
    updateItems(menu, model);
    menu.separator();
    menu.item("Settings…", Command::settings, [&windows] { windows.open(WindowID::settings); }).separator();
    menu.item("Quit Lumvane", Command::quit, QApplication::quit);
}

void fileMenu(QMainWindow* window, AppModel& model)
{
    MenuItems menu(window, "File");
    menu.item("New Session…", Command::newSession, [&model] { model.starter().newSession(); });
    menu.item("Add Agents…", Command::addAgents, setting(model.navigation().showAddAgents));
    menu.item("Open Project…", Command::openProject, [window, &model] {
        FileChooser::folders(window, {.title = "Open Project", .prompt = "Open"},
                             [&model](const QStringList& folders) { model.starter().openProjects(folders); });
    });
    menu.item("New Shell", Command::newShell,
              [&model] { model.actions().attempt(model.starter().startAgent({.name = "shell"})); });
    menu.separator().item("Close Window", [window] { window->close(); });
}

void viewMenu(QMainWindow* window)
{
    MenuItems menu(window, "View");
    MenuItems appearance = menu.submenu("Appearance");
    // The three act as one choice without an action group: each is ticked while the setting equals
    // its value. The bool that the item passes is ignored, so choosing the ticked one stores the
    // same value again and can't leave all three unticked.
    for (const auto& [title, value] :
         {std::pair("Match System", Appearance::system), {"Light", Appearance::light}, {"Dark", Appearance::dark}}) {
        appearance.check(title,
                         Binding<bool>([value] { return settings().appearance() == value; },
                                       [value](bool) { settings().appearance.setValue(value); }));
    }

    // Each step adds or takes away 1 within the bounds: from 27.5 Bigger Text gives 28, and there
    // it stays; from 9 Smaller Text gives 9 again.
    Setting<double>& size = settings().terminalFontSize;
    menu.separator()
        .item("Bigger Text", Command::biggerText, [&size] { size.setValue(std::min(size() + 1, largestText)); })
        .item("Smaller Text", Command::smallerText, [&size] { size.setValue(std::max(size() - 1, smallestText)); })
        .item("Actual Size", Command::actualSize, [&size] { size.setValue(usualText); });
}

void computerMenu(QMainWindow* window, ExtraWindows& windows)
{
    MenuItems(window, "Computer").item("Docker and API Keys…", [&windows] { windows.open(WindowID::computerTools); });
}

void goingPlaces(MenuItems& menu, AppModel& model)
{
    menu.item("Go to…", Command::goTo, setting(model.navigation().showPalette))
        .item("Search Sessions…", Command::search, setting(model.navigation().showSearch))
        .item("Next Session That Needs You", Command::needsYou, [&model] { model.navigation().jumpToNeedsYou(); })
        .item("Next Session", Command::nextSession, [&model] { model.navigation().step(1); })
        .item("Previous Session", Command::previousSession, [&model] { model.navigation().step(-1); })
        .separator();
    // The mode is copied into the action, which runs long after the loop has ended.
    for (const PageItem& item : pageItems)
        menu.item(item.title, item.key, [&model, mode = item.mode] { model.navigation().setMode(mode); });
}

// Reads the selection at the moment of the key press and does nothing when no terminal is
// selected.
void interrupt(AppModel& model)
{
    if (const auto terminal = model.navigation().selectedTerminal())
        model.actions().attempt(model.runtime().interrupt(terminal->address));
}

// A terminal whose process has ended can still be selected, hence the second condition.
bool canInterrupt(const AppModel& model)
{
    const auto terminal = model.navigation().selectedTerminal();
    return terminal && terminal->live();
}

// An open side chat is closed whichever session is on screen. Only when none is open does the
// session matter, and without one nothing happens.
void toggleSideChat(AppModel& model)
{
    if (model.side().shown.value())
        model.side().shown = false;
    else if (const auto session = model.navigation().sessionOnScreen())
        model.side().show(*session);
}

bool hasSideChats(const AppModel& model)
{
    const auto session = model.navigation().sessionOnScreen();
    return session && SideChat::supports(*session);
}

// The command that starts the agent's own voice input, or nothing when it can't be typed now: no
// terminal is selected, it isn't live, it belongs to a machine, or its phase needs the user. The
// menu item is enabled by this same function, so it is dimmed in each of these cases.
std::optional<QString> voiceCommand(const AppModel& model)
{
    const auto terminal = model.navigation().selectedTerminal();
    if (!terminal || !terminal->live() || terminal->machine() || model.runtime().phase(*terminal).needsYou())
        return std::nullopt;
    return AgentVoice::command(terminal->tool());
}

// The command is asked for again, as the phase may have changed since the menu was drawn. Having
// one also proves that a terminal is selected, so the dereference below needs no check of its own.
void startVoiceInput(AppModel& model)
{
    if (const auto command = voiceCommand(model))
        TerminalPane::paste(model.navigation().selectedTerminal()->address, *command);
}

void showSessionWindow(AppModel& model)
{
    if (const auto session = model.navigation().selectedClaudeSession())
        model.actions().attempt(SessionWindow::show(*session, model.tools().title(*session)));
}

// Both targets are written each time, also when one is empty; otherwise the one from an earlier
// session would stay beside the new one.
void showChanges(AppModel& model)
{
    model.navigation().changesFor = model.navigation().selectedTerminal();
    model.navigation().changesIn = model.navigation().selectedClaudeSession();
}

// A selected terminal is enough by itself, while a Claude session counts only when its working
// directory is known.
bool hasChanges(const AppModel& model)
{
    const auto session = model.navigation().selectedClaudeSession();
    return model.navigation().selectedTerminal() || (session && session->cwd);
}

void selectedSession(MenuItems& menu, AppModel& model)
{
    // The items keep these functions after this call has returned. So they hold copies of each
    // other and of the function, and refer to nothing local, only to the model.
    const auto with = [&model](auto function) { return [function, &model] { return function(model); }; };
    const auto outside = [&model] { return model.navigation().selectedClaudeSession().has_value(); };
    const auto any = [=, &model] { return model.navigation().selectedTerminal() || outside(); };

    menu.item("Rename Session…", [&model] { model.navigation().renameSelected(); }, any);
    menu.item("Interrupt", Command::interrupt, with(interrupt), with(canInterrupt));
    menu.item("Side Chat", Command::sideChat, with(toggleSideChat), with(hasSideChats));
    menu.item("Browser", Command::browser, [&model] { model.browser().toggle(); }, any);
    menu.item("Agent's Own Voice Input", with(startVoiceInput), [&model] { return voiceCommand(model).has_value(); });
    menu.item("Open Session's Window", Command::sessionWindow, with(showSessionWindow), outside);
    menu.item("Show Changes", Command::changes, with(showChanges), with(hasChanges));
}

void sessionMenu(QMainWindow* window, AppModel& model)
{
    MenuItems menu(window, "Session");
    goingPlaces(menu, model);
    // separator() returns the same menu, so the items for the selected session go below the line
    // and not into a submenu.
    selectedSession(menu.separator(), model);
    menu.separator().item("Add Machine…", setting(model.navigation().showAddMachine));
}

void helpMenu(QMainWindow* window, AppModel& model)
{
    MenuItems menu(window, "Help");
    // Sends the user back to the first stage. It can be chosen only from the app stage, so it
    // can't restart a welcome that is under way.
    menu.item(
        "Welcome Page", [&model] { model.welcome().stage = WelcomeFlow::Stage::welcome; },
        [&model] { return model.welcome().stage.value() == WelcomeFlow::Stage::app; });
    menu.item("Report a Problem…", setting(model.navigation().showReportProblem));
    menu.check("Send Crash Reports", settings().sendCrashReports);
}

// F10 opens the first menu, as in the other programs of this desktop. It is no command of the table: a terminal that
// has the focus takes the key for its program.
void menuKey(QMainWindow* window)
{
    auto* key = new QAction(window);
    key->setShortcut(Qt::Key_F10);
    QObject::connect(key, &QAction::triggered, window, [window] {
        // Asked for at the key press, not when the key is installed, so the first menu is
        // whichever stands first then.
        const QList<QAction*> menus = window->menuBar()->actions();
        if (!menus.isEmpty())
            window->menuBar()->setActiveAction(menus.first());
    });
    window->addAction(key);
}

} // namespace

// The order of the calls is the order of the menus in the bar. Each call adds a full set, so a
// window takes it once.
void install(QMainWindow* window, AppModel& model, ExtraWindows& windows)
{
    applicationMenu(window, model, windows);
    fileMenu(window, model);
    viewMenu(window);
    computerMenu(window, windows);
    sessionMenu(window, model);
    helpMenu(window, model);
    // Once the menus are full, and while nothing is selected: a letter that two items must share goes to items that
    // can always be chosen.
    Mnemonics::assign(window->menuBar());
    menuKey(window);
}

} // namespace lumvane::MainMenus
