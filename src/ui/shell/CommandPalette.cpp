/*
 * Fills the palette with what can be opened or done, and narrows it by what is typed. For a query,
 * items gathers sessions, projects, workspace entries and commands from the stores, in that order,
 * and keeps those whose title passes matches. Each entry carries the closure that carries it out,
 * wrapped by afterClosing or intoPage so that it runs only after the palette has had its turn to
 * close. These closures refer to the stores and the navigation, which have to outlive the palette.
 */
#include "ui/shell/CommandPalette.h"

#include "app/roles/Navigation.h"
#include "app/roles/SessionStarter.h"
#include "app/sessions/LocalSessionStore.h"
#include "app/tools/ToolsStore.h"
#include "base/Lines.h"
#include "base/Lists.h"
#include "base/Names.h"
#include "base/Paths.h"
#include "base/Strings.h"
#include "core/agents/RuntimeStore.h"
#include "core/agents/StatusWord.h"
#include "core/cloud/CloudStore.h"
#include "ui/kit/Page.h"

#include <QApplication>
#include <QTimer>

namespace lumvane {
namespace {

using Entries = QList<FilterSheet::Entry>;
using Mode = Navigation::Mode;

FilterSheet::Entry entry(const QString& id, const QString& title, const QString& detail, Action run)
{
    return {.id = id, .title = title, .detail = detail, .run = std::move(run)};
}

// What opens another page or sheet waits until the palette has gone.
Action afterClosing(Action action)
{
    // The zero timer queues the action behind the present event. Its context is qApp, because a
    // timer bound to the palette would be dropped if the palette were destroyed first.
    return [action = std::move(action)] { QTimer::singleShot(0, qApp, action); };
}

// The focus then goes into the page reached, once it is built and has taken the focus itself if it does.
Action intoPage(Action open)
{
    return afterClosing([open = std::move(open)] {
        open();
        // Two turns of the event loop, one inside the other: the first leaves time for building
        // the page, the second for a focus change that the page has queued itself.
        QTimer::singleShot(0, qApp, [] {
            QTimer::singleShot(0, qApp, [] {
                // Looked up this late because the active window may have changed. It is null when
                // no window of the application is active, and the focus is then left alone.
                if (QWidget* window = QApplication::activeWindow())
                    Page::enter(window);
            });
        });
    });
}

Action showing(Navigation& navigation, const Selection& selection)
{
    return intoPage([&navigation, selection] { navigation.show(selection); });
}

Entries sessions(const CommandPalette::Needs& needs)
{
    const ToolsStore& tools = needs.tools;
    const auto detail = [&tools](const std::optional<QString>& folder, const QString& word) -> QString {
        // A session without a folder, or whose folder belongs to no project, shows the status word
        // alone.
        const auto project = folder ? tools.project(*folder) : std::nullopt;
        return project ? Names::shown(Paths::lastComponent(*project)) + " · " + word : word;
    };

    Entries entries;
    const auto agents = needs.runtime.agents();
    for (const RuntimeTerminal& agent : agents) {
        // The ids start with a letter for their kind, so a terminal and a session can't collide
        // even if the rest is the same.
        entries << entry("t:" + agent.address, tools.title(agent),
                         detail(agent.cwd, statusWord(needs.runtime.phase(agent), agent)),
                         showing(needs.navigation, Selection::terminal(agent.address)));
    }
    for (const ClaudeSession& session : needs.local.others(agents)) {
        entries << entry("s:" + session.sessionID, tools.title(session), detail(session.cwd, session.statusWord()),
                         showing(needs.navigation, Selection::claudeSession(session.sessionID)));
    }
    return entries;
}

Entries projects(const CommandPalette::Needs& needs)
{
    return Lists::mapped(needs.tools.projects(), [&starter = needs.starter](const QString& path) {
        // Only titles are searched, so a project is found by the name of its folder; the rest of
        // the path is there to tell apart folders of the same name.
        return entry("p:" + path, "New session in " + Paths::lastComponent(path), Paths::abbreviatingHome(path),
                     intoPage([&starter, path] { starter.newSession(path); }));
    });
}

// None while signed out, also when an ended session has left the lists.
Entries workspace(const CommandPalette::Needs& needs)
{
    Entries entries;
    if (!needs.cloud.signedIn())
        return entries;
    // Agents for which mine is false are left out, while the computers below are listed without a
    // filter.
    for (const cloud::CloudAgent& agent : Lists::filtered(needs.cloud.agents(), &cloud::CloudAgent::mine)) {
        entries << entry("a:" + agent.id.upper(), agent.name, agent.runtimeLabel() + " · " + agent.stateLabel(),
                         showing(needs.navigation, Selection::agent(agent.id)));
    }
    for (const cloud::Computer& computer : needs.cloud.computers()) {
        entries << entry("c:" + computer.id.upper(), computer.name, "Computer · " + computer.stateLine(),
                         showing(needs.navigation, Selection::computer(computer.id)));
    }
    return entries;
}

Entries commands(const CommandPalette::Needs& needs)
{
    Entries entries;
    // This closure is called only within the function, so it may capture by reference. The inner
    // one runs much later and takes the mode by value and a reference to the Navigation itself,
    // not to a local.
    const auto page = [&](const QString& id, const QString& title, Command key, Mode mode) {
        entries << entry(id, title, Shortcuts::hint(key),
                         intoPage([&navigation = needs.navigation, mode] { navigation.setMode(mode); }));
    };

    entries << entry("new", "New session", Shortcuts::hint(Command::newSession),
                     intoPage([&starter = needs.starter] { starter.newSession(); }));
    page("map", "Show the map", Command::map, Mode::map);
    page("grid", "Show all sessions", Command::allSessions, Mode::grid);
    if (needs.cloud.signedIn()) {
        page("org", "Show the org chart", Command::orgChart, Mode::org);
        page("chat", "Show the chat", Command::chat, Mode::chat);
    }
    page("relays", "Show relays", Command::relays, Mode::relays);
    page("skills", "Show skills", Command::skills, Mode::skills);
    entries << entry("needs", "Next session that needs you", Shortcuts::hint(Command::needsYou),
                     intoPage([&navigation = needs.navigation] { navigation.jumpToNeedsYou(); }));
    // Uses afterClosing alone, since the Page::enter in intoPage would move the focus once more
    // after the flag is set.
    entries << entry("machine", "Add a machine", "Over SSH",
                     afterClosing([&navigation = needs.navigation] { navigation.showAddMachine = true; }));
    return entries;
}

} // namespace

CommandPalette::CommandPalette(const Needs& needs)
    : FilterSheet({.placeholder = "Go to a session, or do something",
                   .entries = [needs](const QString& query) { return items(needs, query); }})
{
}

Entries CommandPalette::items(const Needs& needs, const QString& query)
{
    // Query and titles are both compared in lower case. An empty query keeps every entry, because
    // all_of is true when there are no characters to test.
    const QString wanted = Lines::trimmedOfSpacesAndTabs(query.toLower());
    return Lists::filtered(sessions(needs) + projects(needs) + workspace(needs) + commands(needs),
                           [&](const Entry& each) { return matches(each.title.toLower(), wanted); });
}

// The query's characters must occur in the text in the same order, with gaps allowed: "nsg"
// matches "new session in garden", but "gsn" doesn't.
bool CommandPalette::matches(const QString& text, const QString& query)
{
    // Composed first, so that an é written as e with a combining accent equals one written as a
    // single character.
    const auto characters = [](const QString& of) {
        return Strings::characters(of.normalized(QString::NormalizationForm_C));
    };
    const QStringList available = characters(text);
    qsizetype next = 0;
    return std::ranges::all_of(characters(query), [&](const QString& character) {
        // next is the place after the last hit, so no character counts twice: for "ss" in
        // "session" the hits at 0 and 2 make it 1 and then 3. A miss gives -1 + 1 = 0, which ends
        // the test.
        next = available.indexOf(character, next) + 1;
        return next > 0;
    });
}

} // namespace lumvane
