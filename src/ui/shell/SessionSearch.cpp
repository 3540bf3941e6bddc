/*
 * Gathers running agents, outside sessions and past sessions into one list, newest first, and
 * filters it by what is typed. The list lives in a Live that the sheet's filter and a watcher
 * share: the watcher replaces it when the stores change, and the filter only reads it. Each row
 * carries its own action and its prepared search text, so filtering needs no store. Gathering
 * depends on order, because running sessions must be known before past ones can be left out as
 * duplicates.
 */
#include "ui/shell/SessionSearch.h"

#include "app/roles/Navigation.h"
#include "app/roles/SessionStarter.h"
#include "app/roles/UserActions.h"
#include "app/sessions/LocalSessionStore.h"
#include "app/tools/ToolsStore.h"
#include "base/Lines.h"
#include "base/Names.h"
#include "base/Paths.h"
#include "core/agents/RuntimeStore.h"
#include "core/link/TerminalLabels.h"
#include "ui/art/Glyphs.h"
#include "ui/kit/MinuteClock.h"
#include "ui/sidebar/SessionRow.h"

namespace lumvane {
namespace {

// The limit while nothing is typed; the next one holds for a query.
constexpr qsizetype mostRecent = 30;
constexpr qsizetype mostMatches = 100;

// An empty query gives "Recent" even when there are no rows at all.
QString heading(const QString& query, qsizetype count)
{
    if (query.isEmpty())
        return "Recent";
    return count > 0 ? "Sessions" : "No sessions match";
}

// Rows and queries must both pass through this to match. Composing the characters makes an "é"
// typed as a letter and an accent equal to the single character.
QString folded(const QString& text)
{
    return text.toLower().normalized(QString::NormalizationForm_C);
}

// Thousands of sessions share a few folders.
class ProjectNames {
public:
    // Lives for one gathering only, so a changed project shows up in the next one.
    explicit ProjectNames(const ToolsStore& tools)
        : m_tools(tools)
    {
    }

    QString operator()(const std::optional<QString>& folder)
    {
        if (!folder || folder->isEmpty())
            return {};
        // Inserts an empty name for a new folder, and an empty name means that it is still to be
        // worked out. The reference stays good because nothing else is inserted before the return.
        QString& name = m_names[*folder];
        if (name.isEmpty())
            name = Paths::lastComponent(m_tools.project(*folder).value_or(*folder));
        return name;
    }

private:
    const ToolsStore& m_tools;
    QHash<QString, QString> m_names;
};

} // namespace

SessionSearch::SessionSearch(const SessionNeeds& needs)
    : SessionSearch(needs, Live(all(needs)))
{
}

// The sessions are gathered when a store changes, so a keystroke only filters.
SessionSearch::SessionSearch(const SessionNeeds& needs, const Live<QList<Result>>& sessions)
    : FilterSheet({.placeholder = "Search sessions",
                   .icon = Icon(Glyphs::magnifier, 1.5),
                   .width = 560,
                   .listHeight = 360,
                   .entries = [sessions](const QString& query) { return results(*sessions, query); },
                   .heading = heading,
                   .followsPointer = true})
{
    // Tied to the sheet, so gathering stops when the sheet goes.
    watch(this, [sessions, needs] { sessions.set(all(needs)); });
}

QList<SessionSearch::Result> SessionSearch::all(const SessionNeeds& needs)
{
    const ToolsStore& tools = needs.tools;
    Navigation& navigation = needs.navigation;
    ProjectNames project(tools);
    QList<Result> rows;
    // Ids that the past sessions must not repeat. It starts with the archived ones, which hides
    // those from the past only: an archived session that is running is still listed.
    QSet<QString> hidden = tools.archived();

    const auto agents = needs.runtime.agents();
    for (const RuntimeTerminal& agent : agents) {
        // An agent in a worktree is listed under the project of the folder in its label, not that
        // of its working directory.
        const auto worktree = agent.label(TerminalLabels::worktree);
        // The prefixes "t:", "s:" and "p:" keep the ids of the three sources apart. The action
        // copies the agent, so it works after the list has been replaced.
        rows << Result{"t:" + agent.address,
                       tools.title(agent),
                       project(worktree ? worktree : agent.cwd),
                       agent.lastActive(),
                       true,
                       [&navigation, agent] { navigation.select(agent); }};
        // An agent without a conversation id hides nothing.
        if (const auto conversation = agent.conversationID())
            hidden << *conversation;
    }
    for (const ClaudeSession& session : needs.local.others(agents)) {
        rows << Result{"s:" + session.sessionID,
                       tools.title(session),
                       project(session.cwd),
                       session.statusSince ? session.statusSince : session.startedAt,
                       true,
                       [&navigation, session] { navigation.open(session); }};
        hidden << session.sessionID;
    }
    for (const PastSession& past : tools.sessions()) {
        if (!hidden.contains(past.id)) {
            rows << Result{"p:" + past.id,
                           tools.title(past),
                           project(past.folder),
                           past.lastUsed,
                           false,
                           [&starter = needs.starter, &actions = needs.actions, past] {
                               actions.attempt(starter.startAgent(past.agent()));
                           }};
        }
    }

    // With the title "Fix login" and the project "Shop" this gives "fix login shop", so a query
    // may run from the title into the project, as "login shop" does.
    for (Result& row : rows)
        row.searched = folded(row.title + u' ' + row.project);
    // An empty time compares as less than any other, so rows without one come last. Equal times
    // keep the order of gathering: running, outside, past.
    std::stable_sort(rows.begin(), rows.end(), [](const Result& a, const Result& b) { return a.when > b.when; });
    return rows;
}

QList<FilterSheet::Entry> SessionSearch::results(const QList<Result>& all, const QString& query)
{
    // Trimmed, so that a query of blanks counts as empty. Every text contains the empty string, so
    // the 30 newest sessions are then shown.
    const QString wanted = Lines::trimmedOfSpacesAndTabs(folded(query));
    const qsizetype most = wanted.isEmpty() ? mostRecent : mostMatches;
    const QDateTime now = MinuteClock::now();
    QList<Entry> entries;
    for (const Result& row : all) {
        // Stopping early is right only because the rows are sorted: the ones cut off are the
        // oldest matches.
        if (entries.size() == most)
            break;
        if (row.searched.contains(wanted)) {
            entries << Entry{.id = row.id,
                             .title = row.title,
                             .subtitle = Names::shown(row.project),
                             .detail = row.when ? sidebarAge(*row.when, now) : QString(),
                             .dot = row.running ? Theme::sky : Theme::line,
                             .run = row.open};
        }
    }
    return entries;
}

} // namespace lumvane
