/*
 * Builds the home page from two live lists, the projects and the recent conversations. One watch
 * fills both from the same set of groups, and the bands, the empty note and the kind of the open
 * button read from them. The runtime's failure row stands apart and follows the runtime's own
 * phase.
 */
#include "ui/agent/HomeView.h"

#include "app/roles/Navigation.h"
#include "app/roles/SessionStarter.h"
#include "app/roles/UserActions.h"
#include "app/tools/ToolsStore.h"
#include "base/Lists.h"
#include "base/Paths.h"
#include "core/agents/RuntimeStore.h"
#include "core/history/ProjectSessions.h"
#include "ui/art/ProjectIcon.h"
#include "ui/kit/Kit.h"
#include "ui/sidebar/NewSessionButton.h"
#include "ui/sidebar/PastSessionRow.h"
#include "ui/sidebar/SessionNeeds.h"

namespace lumvane {
namespace {

using Projects = QList<ProjectSessions>;

constexpr int mostProjects = 8;
constexpr int mostConversations = 5;

// Gathers the past sessions of all groups, leaves out the archived ones and keeps the newest five.
// The cut has to come last: made earlier, it could drop a newer conversation from a later group,
// or spend places on archived ones. With fewer than five, all are returned.
QList<PastSession> recentConversations(const Projects& groups, const QSet<QString>& archived)
{
    QList<PastSession> past;
    for (const ProjectSessions& group : groups)
        past << Lists::filtered(group.past, [&](const PastSession& session) { return !archived.contains(session.id); });
    return Lists::sorted(
               past, [](const PastSession& left, const PastSession& right) { return left.lastUsed > right.lastUsed; })
        .mid(0, mostConversations);
}

Child runtimeFailure(RuntimeStore& runtime, UserActions& actions)
{
    // The row is built once and shown only while the runtime has failed. Trying again goes through
    // the user actions, which take the task that starts the runtime.
    return Row{make<ErrorLine>([&runtime] { return runtime.phase().message; }),
               make<Button>("Try again", [&runtime, &actions] { actions.attempt(runtime.start()); })}
        .spacing(Space::group)
        .visibleWhen([&runtime] { return runtime.phase() == RuntimeStore::Phase::failed; });
}

Child projectsBand(const SessionNeeds& needs, const Live<Projects>& projects)
{
    const auto row = [needs](const Live<ProjectSessions>& project) -> Child {
        // The path is the row's key in the list and so stays fixed for its life, while the name is
        // live and can change under it.
        const QString path = project->path;
        const auto name = project.of(&ProjectSessions::name);
        return Row{make<ProjectIcon>(path, 1),
                   make<BandRow>(name, Paths::abbreviatingHome(path), make<NewSessionButton>(needs, path, name, true))
                       .oneLine()}
            .spacing(Space::group);
    };
    // Shares a column with the list and shows only while that is empty, so the band is never bare.
    const Child none =
        make<BandRow>("No projects yet",
                      "Open a folder you work in, or find the ones you already use with Claude Code and Codex.",
                      make<Button>("Find my projects",
                                   [&navigation = needs.navigation] { navigation.setMode(Navigation::Mode::tools); }))
            .visibleWhen([=] { return projects->isEmpty(); });
    return make<Band>("Projects",
                      Column{none, make<KeyedList<ProjectSessions>>(projects, &ProjectSessions::path, row)});
}

Child continueBand(const SessionNeeds& needs, const Live<QList<PastSession>>& recent)
{
    const auto row = [needs](const Live<PastSession>& session) -> Child {
        return make<PastSessionRow>(needs, session, true);
    };
    // Hides the heading along with the list, unlike the projects band, which has a note to show
    // instead.
    return make<Band>("Continue", make<KeyedList<PastSession>>(recent, &PastSession::id, row)).visibleWhen([=] {
        return !recent->isEmpty();
    });
}

} // namespace

HomeView::HomeView(const SessionNeeds& needs)
{
    // Copies of these handles share one value: the watch sets it through its own copy, and the
    // bands and the button read it through theirs.
    const Live<Projects> projects;
    const Live<QList<PastSession>> recent;
    // Projects and archive are both read inside the watch, so that a change to either can refresh
    // the lists; archiving a conversation has to take it out of the recent ones.
    watch(this, [=, &starter = needs.starter, &tools = needs.tools] {
        const Projects groups = starter.projects();
        // A group without a path has no folder to start in. It is dropped before the cut, so it
        // takes up no place: of ten groups with one such, nine are left and the first eight are
        // shown.
        projects.set(Lists::filtered(groups, [](const ProjectSessions& group) {
                         return !group.path.isEmpty();
                     }).mid(0, mostProjects));
        // Takes the whole set of groups, not the filtered one, so conversations without a folder
        // or from a ninth project can still be continued.
        recent.set(recentConversations(groups, tools.archived()));
    });

    // Triggers the same command as the keyboard, so there is one way of opening a project.
    const Child openProject =
        make<Button>("Open project", [this] { Shortcuts::trigger(Command::openProject, this); }).kind([=] {
            return projects->isEmpty() ? Button::Kind::primary : Button::Kind::plain;
        });
    title("Home").body(readingColumn(Column{
        Row{make<Text>("Start a session", TextStyle::title).fillWidth(), openProject}
            .spacing(Space::group)
            .padding(0, 0, 0, Space::items),
        runtimeFailure(needs.runtime, needs.actions),
        Gap{Space::group},
        make<Divider>(),
        projectsBand(needs, projects),
        continueBand(needs, recent),
    }
                                         .spacing(0)));
}

} // namespace lumvane
