/*
 * Turns a project's sessions into one group of rows per coding tool. Running terminals and outside
 * sessions are filtered and ordered by liveRows, then past sessions are added behind them, and the
 * groups are sorted by title last. A tool without any row left gets no group.
 */
#include "ui/sidebar/ToolSessions.h"

#include "base/Lists.h"
#include "base/Strings.h"
#include "core/agents/AgentRoster.h"
#include "core/history/ProjectSessions.h"
#include "core/setup/CodingAgent.h"
#include "ui/sidebar/SessionTree.h"

namespace lumvane {
namespace {

// No date comes before every date, so no cut-off leaves nothing out.
using Date = std::optional<QDateTime>;

QList<ListedSession> liveRows(const ProjectSessions& project, const AgentRoster& runtime, const Date& since)
{
    // Holds what the sorting needs beside the row, and is dropped once the order is set.
    struct Entry {
        ListedSession row;
        bool pinned;
        Date date;
    };
    QList<Entry> entries;
    const SessionTree tree(project.terminals);
    for (const RuntimeTerminal& terminal : tree.roots()) {
        // Only roots get a row here. An old root stays if it is not quiet: one idle since before
        // the cut-off is still listed while a child of its own needs the user.
        if (terminal.lastActive() >= since || !tree.isQuiet(terminal, runtime))
            entries.append({{terminal}, runtime.isPinned(terminal), terminal.created()});
    }
    for (const ClaudeSession& session : project.outside) {
        // Without either date this is empty, which is less than any cut-off, so the session is
        // then listed only if it is not idle or no cut-off is set.
        const Date lastActive = session.statusSince ? session.statusSince : session.startedAt;
        if (lastActive >= since || session.activity() != ClaudeSession::Activity::idle)
            entries.append({{session}, false, session.startedAt});
    }
    // Pinned rows come first, then the newest. The date is that of the start, not of the last
    // activity, so rows keep their places while sessions work. Those without a date end up last
    // among their equals.
    std::ranges::stable_sort(entries, [](const Entry& left, const Entry& right) {
        return left.pinned != right.pinned ? left.pinned : left.date > right.date;
    });
    return Lists::mapped(entries, &Entry::row);
}

} // namespace

QList<ToolSessions> ToolSessions::byTool(const ProjectSessions& project, const AgentRoster& runtime,
                                         const QSet<QString>& archived, const Date& since)
{
    QMap<QString, QList<ListedSession>> rows;
    // Must run before the past sessions are added, as appending is what puts live rows above past
    // ones in each group.
    for (const ListedSession& row : liveRows(project, runtime, since))
        rows[row.tool()] << row;
    for (const PastSession& session : project.past) {
        if (session.lastUsed >= since && !archived.contains(session.id))
            rows[session.tool].append({session});
    }

    QList<ToolSessions> groups;
    for (const auto& [tool, sessions] : rows.asKeyValueRange())
        groups.append({tool, sessions});
    // The map yields its groups in the order of the tool ids, which need not be that of the titles
    // the user reads.
    return Lists::sorted(std::move(groups), [](const ToolSessions& left, const ToolSessions& right) {
        return Strings::compareLocalized(CodingAgent::titleOf(left.tool), CodingAgent::titleOf(right.tool)) < 0;
    });
}

} // namespace lumvane
