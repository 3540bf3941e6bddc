/*
 * Flattens the projects into one list of keyed lines and builds a view for each line by its kind.
 * A watcher recomputes the list through linesOf from the projects, the folds, the recent window
 * and the set of expanded toggles. The list knows lines by their key, and the views read their
 * content through the live line. A click on a toggle only changes the expanded set; the new rows
 * come from the watcher.
 */
#include "ui/sidebar/ProjectGroups.h"

#include "app/roles/Navigation.h"
#include "app/roles/UserActions.h"
#include "app/tools/ToolsStore.h"
#include "core/agents/RuntimeStore.h"
#include "ui/kit/Kit.h"
#include "ui/kit/MinuteClock.h"
#include "ui/sidebar/Folds.h"
#include "ui/sidebar/ProjectHeader.h"
#include "ui/sidebar/RecentWindow.h"
#include "ui/sidebar/SessionList.h"
#include "ui/sidebar/SessionNeeds.h"
#include "ui/sidebar/SessionTree.h"
#include "ui/sidebar/SidebarSection.h"
#include "ui/sidebar/ToolLabel.h"
#include "ui/sidebar/ToolSessions.h"

namespace lumvane {
namespace {

constexpr int toolInset = 22;
constexpr int sessionInset = 48;
constexpr qsizetype shortList = 4;

// One row of the flat list. A key must be unique in the whole list and must keep its kind of
// content, because the view made for it goes on reading that kind.
struct Line {
    struct Tool {
        QString id;
        bool operator==(const Tool&) const = default;
    };
    struct Toggle {
        qsizetype hidden;
        bool operator==(const Toggle&) const = default;
    };
    using NoSessions = std::monostate;

    QString key; // also tells which kind of line it is
    std::variant<NoSessions, ProjectHeader::Content, Tool, ListedSession, Toggle> content = {};

    bool operator==(const Line&) const = default;
};

// The keys of the toggles whose lists show every row.
using Expanded = QSet<QString>;

QList<Line> sessionLines(const SessionNeeds& needs, const ProjectSessions& project, const QList<ToolSessions>& groups,
                         const Expanded& expanded)
{
    // An open project with nothing to list still gets one line, whose default content is
    // NoSessions.
    if (groups.isEmpty())
        return {{"empty:" + project.path}};
    QList<Line> lines;
    const SessionTree tree(project.terminals);
    for (const auto& [tool, sessions] : groups) {
        // Tool and path together keep the keys apart when several projects have sessions of the
        // same tool.
        const QString list = tool + u':' + project.path;
        const QString toggle = "toggle:" + list;
        const bool every = expanded.contains(toggle);
        const auto [rows, hidden] = SessionList::shown(needs, sessions, tree, every ? sessions.size() : shortList);
        lines.append({"tool:" + list, Line::Tool{tool}});
        for (const ListedSession& row : rows)
            lines.append({row.id(), row});
        // With 6 quiet sessions and none selected, 2 are hidden and the toggle offers them. Once
        // expanded none is hidden, and without `every` here the button that shortens the list
        // again would be gone.
        if (every || hidden > 0)
            lines.append({toggle, Line::Toggle{hidden}});
    }
    return lines;
}

QList<Line> linesOf(const SessionNeeds& needs, const QList<ProjectSessions>& projects, const Expanded& expanded)
{
    const auto since = RecentWindow::chosen().since(MinuteClock::now());
    const QSet<QString> archived = needs.tools.archived();
    QList<Line> lines;
    for (const ProjectSessions& project : projects) {
        const QString key = Folds::project(project.path);
        // The second argument is true for the first project to be listed, as no line exists before
        // it, and for one with terminals or outside sessions.
        const bool open =
            Folds::isOpen(key, lines.isEmpty() || !project.terminals.isEmpty() || !project.outside.isEmpty());
        // A closed project needs no groups for its rows, but with a window chosen they also decide
        // whether it is listed at all.
        const auto groups =
            open || since ? ToolSessions::byTool(project, needs.runtime, archived, since) : QList<ToolSessions>();
        if (since && groups.isEmpty())
            continue;
        lines.append({key, ProjectHeader::contentOf(project, needs.runtime, open)});
        if (open)
            lines += sessionLines(needs, project, groups, expanded);
    }
    return lines;
}

// Reads the line anew on each call, so a view follows its changes. std::get throws if the line
// holds another kind, so viewOf tests the kind first.
template <class T>
Value<T> contentOf(const Live<Line>& line)
{
    return [line] { return std::get<T>(line->content); };
}

Child viewOf(const Live<Line>& line, const SessionNeeds& needs, const ProjectUsageStore& usage,
             const Live<Expanded>& expanded)
{
    if (std::holds_alternative<ListedSession>(line->content))
        return SessionList::row(needs, contentOf<ListedSession>(line), sessionInset);
    if (std::holds_alternative<ProjectHeader::Content>(line->content))
        return make<ProjectHeader>(needs, contentOf<ProjectHeader::Content>(line), usage);
    if (const auto* tool = std::get_if<Line::Tool>(&line->content))
        return make<ToolLabel>(tool->id, toolInset);
    if (std::holds_alternative<Line::NoSessions>(line->content))
        return Row{make<Text>("No sessions yet", TextStyle::detail)}
            .padding(sessionInset, 0, 0, 0)
            .minHeight(Height::note);

    // Only a toggle is left at this point. QSet::remove tells whether the key was there, so a
    // click either takes it out or adds it, and the changed copy is then set as a whole.
    const auto flip = [expanded, key = line->key] {
        Expanded keys = *expanded;
        if (!keys.remove(key))
            keys << key;
        expanded.set(keys);
    };
    return SessionList::toggle([line] { return std::get<Line::Toggle>(line->content).hidden; }, sessionInset, flip);
}

} // namespace

ProjectGroups::ProjectGroups(const SessionNeeds& needs, const Live<QList<ProjectSessions>>& projects,
                             const ProjectUsageStore& usage)
{
    // Held by the closures below and stored nowhere else, so a new view starts with its lists
    // short.
    const Live<Expanded> expanded;
    const Live<QList<Line>> lines;
    watch(this, [=] { lines.set(linesOf(needs, *projects, *expanded)); });

    const auto hint = [=]() -> QString {
        if (projects->isEmpty())
            return "Open a folder to start working in it.";
        // Without a time limit each project gives at least its header, so this text needs a chosen
        // window that left every project out.
        return lines->isEmpty() ? RecentWindow::chosen().emptyText() : QString();
    };
    // `needs` is copied, but `usage` is held by reference and must outlive the views built here.
    const auto build = [needs, &usage, expanded](Live<Line> line) { return viewOf(line, needs, usage, expanded); };
    Column{SidebarSection::hint(hint), make<KeyedList<Line>>(lines, &Line::key, build).spacing(Space::hairline).lazy()}
        .spacing(0)
        .attachTo(this);
}

} // namespace lumvane
