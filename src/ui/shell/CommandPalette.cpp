#include "ui/shell/CommandPalette.h"

#include "app/AppModel.h"
#include "app/LocalSessionStore.h"
#include "app/ToolsStore.h"
#include "base/Lines.h"
#include "base/Lists.h"
#include "base/Paths.h"
#include "base/Strings.h"
#include "core/agents/StatusWord.h"
#include "core/cloud/CloudStore.h"

#include <QApplication>
#include <QTimer>

namespace lumvane {
namespace {

using Entries = QList<FilterSheet::Entry>;
using Mode = AppModel::Mode;

FilterSheet::Entry entry(const QString& id, const QString& title, const QString& detail, Action run)
{
    return {.id = id, .title = title, .detail = detail, .run = std::move(run)};
}

// What opens another page or sheet waits until the palette has gone.
Action afterClosing(Action action)
{
    return [action = std::move(action)] { QTimer::singleShot(0, qApp, action); };
}

Action showing(AppModel& model, const Selection& selection)
{
    return [&model, selection] { model.show(selection); };
}

Entries sessions(AppModel& model)
{
    const ToolsStore& tools = model.tools();
    const auto detail = [&tools](const std::optional<QString>& folder, const QString& word) -> QString {
        const auto project = folder ? tools.project(*folder) : std::nullopt;
        return project ? Paths::lastComponent(*project) + " · " + word : word;
    };

    Entries entries;
    const auto agents = model.runtime().agents();
    for (const RuntimeTerminal& agent : agents) {
        entries << entry("t:" + agent.address, tools.title(agent),
                         detail(agent.cwd, statusWord(model.runtime().phase(agent), agent)),
                         showing(model, Selection::terminal(agent.address)));
    }
    for (const ClaudeSession& session : model.local().others(agents)) {
        entries << entry("s:" + session.sessionID, tools.title(session), detail(session.cwd, session.statusWord()),
                         showing(model, Selection::claudeSession(session.sessionID)));
    }
    return entries;
}

Entries projects(AppModel& model)
{
    return Lists::mapped(model.tools().projects(), [&model](const QString& path) {
        return entry("p:" + path, "New session in " + Paths::lastComponent(path), Paths::abbreviatingHome(path),
                     afterClosing([&model, path] { model.newSession(path); }));
    });
}

// None while signed out, also when an ended session has left the lists.
Entries workspace(AppModel& model)
{
    Entries entries;
    if (!model.cloud().signedIn())
        return entries;
    for (const cloud::CloudAgent& agent : Lists::filtered(model.cloud().agents(), &cloud::CloudAgent::mine)) {
        entries << entry("a:" + agent.id.upper(), agent.name, agent.runtimeLabel() + " · " + agent.stateLabel(),
                         showing(model, Selection::agent(agent.id)));
    }
    for (const cloud::Computer& computer : model.cloud().computers()) {
        entries << entry("c:" + computer.id.upper(), computer.name, "Computer · " + computer.stateLine(),
                         showing(model, Selection::computer(computer.id)));
    }
    return entries;
}

Entries commands(AppModel& model)
{
    Entries entries;
    const auto page = [&](const QString& id, const QString& title, Command key, Mode mode) {
        entries << entry(id, title, Shortcuts::hint(key), [&model, mode] { model.setMode(mode); });
    };

    entries << entry("new", "New session", Shortcuts::hint(Command::newSession),
                     afterClosing([&model] { model.newSession(); }));
    page("map", "Show the map", Command::map, Mode::map);
    page("grid", "Show all sessions", Command::allSessions, Mode::grid);
    if (model.cloud().signedIn()) {
        page("org", "Show the org chart", Command::orgChart, Mode::org);
        page("chat", "Show the chat", Command::chat, Mode::chat);
    }
    page("relays", "Show relays", Command::relays, Mode::relays);
    page("skills", "Show skills", Command::skills, Mode::skills);
    entries << entry("needs", "Next session that needs you", Shortcuts::hint(Command::needsYou),
                     [&model] { model.jumpToNeedsYou(); });
    entries << entry("machine", "Add a machine", "Over SSH", afterClosing([&model] { model.showAddMachine = true; }));
    return entries;
}

} // namespace

CommandPalette::CommandPalette(AppModel& model)
    : FilterSheet({.placeholder = "Go to a session, or do something",
                   .entries = [&model](const QString& query) { return items(model, query); }})
{
}

Entries CommandPalette::items(AppModel& model, const QString& query)
{
    const QString wanted = Lines::trimmed(query.toLower());
    return Lists::filtered(sessions(model) + projects(model) + workspace(model) + commands(model),
                           [&](const Entry& each) { return matches(each.title.toLower(), wanted); });
}

bool CommandPalette::matches(const QString& text, const QString& query)
{
    const auto characters = [](const QString& of) {
        return Strings::characters(of.normalized(QString::NormalizationForm_C));
    };
    const QStringList available = characters(text);
    qsizetype next = 0;
    return std::ranges::all_of(characters(query), [&](const QString& character) {
        next = available.indexOf(character, next) + 1;
        return next > 0;
    });
}

} // namespace lumvane
