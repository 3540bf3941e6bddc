#include "ui/agent/HomeView.h"
#include "ui/sidebar/SessionNeeds.h"

#include "app/AppModel.h"
#include "app/LocalSessionStore.h"
#include "app/ToolsStore.h"
#include "base/Lists.h"
#include "base/Paths.h"
#include "core/history/ProjectSessions.h"
#include "ui/art/ProjectIcon.h"
#include "ui/kit/Kit.h"
#include "ui/sidebar/NewSessionButton.h"
#include "ui/sidebar/PastSessionRow.h"

namespace lumvane {
namespace {

using Projects = QList<ProjectSessions>;

constexpr int mostProjects = 8;
constexpr int mostConversations = 5;

QList<PastSession> recentConversations(const Projects& groups, const QSet<QString>& archived)
{
    QList<PastSession> past;
    for (const ProjectSessions& group : groups)
        past << Lists::filtered(group.past, [&](const PastSession& session) { return !archived.contains(session.id); });
    return Lists::sorted(
               past, [](const PastSession& left, const PastSession& right) { return left.lastUsed > right.lastUsed; })
        .mid(0, mostConversations);
}

Child runtimeFailure(AppModel& model)
{
    RuntimeStore& runtime = model.runtime();
    return Row{make<ErrorLine>([&runtime] { return runtime.phase().message; }),
               make<Button>("Try again", [&model] { model.attempt(model.runtime().start()); })}
        .spacing(12)
        .visibleWhen([&runtime] { return runtime.phase() == RuntimeStore::Phase::failed; });
}

Child projectsBand(AppModel& model, const Live<Projects>& projects)
{
    const auto row = [&model](const Live<ProjectSessions>& project) -> Child {
        const QString path = project->path;
        const auto name = project.of(&ProjectSessions::name);
        return Row{make<ProjectIcon>(path, 1),
                   make<BandRow>(
                       name, Paths::abbreviatingHome(path),
                       make<NewSessionButton>(SessionNeeds{model.runtime(), model.tools(), model.local(), model, model},
                                              path, name, true))}
            .spacing(12);
    };
    const Child none =
        make<BandRow>("No projects yet",
                      "Open a folder you work in, or find the ones you already use with Claude Code and Codex.",
                      make<Button>("Find my projects", [&model] { model.setMode(AppModel::Mode::tools); }))
            .visibleWhen([=] { return projects->isEmpty(); });
    return make<Band>("Projects",
                      Column{none, make<KeyedList<ProjectSessions>>(projects, &ProjectSessions::path, row)});
}

Child continueBand(AppModel& model, const Live<QList<PastSession>>& recent)
{
    const auto row = [&model](const Live<PastSession>& session) -> Child {
        return make<PastSessionRow>(SessionNeeds{model.runtime(), model.tools(), model.local(), model, model}, session,
                                    true);
    };
    return make<Band>("Continue", make<KeyedList<PastSession>>(recent, &PastSession::id, row)).visibleWhen([=] {
        return !recent->isEmpty();
    });
}

} // namespace

HomeView::HomeView(AppModel& model)
{
    const Live<Projects> projects;
    const Live<QList<PastSession>> recent;
    watch(this, [=, &model] {
        const Projects groups = model.projects();
        projects.set(Lists::filtered(groups, [](const ProjectSessions& group) {
                         return !group.path.isEmpty();
                     }).mid(0, mostProjects));
        recent.set(recentConversations(groups, model.tools().archived()));
    });

    const Child openProject =
        make<Button>("Open project", [this] { Shortcuts::trigger(Command::openProject, this); }).kind([=] {
            return projects->isEmpty() ? Button::Kind::primary : Button::Kind::plain;
        });
    title("Home").body(readingColumn(Column{
        Row{make<Text>("Start a session", TextStyle::title).fillWidth(), openProject}.spacing(12).padding(0, 0, 0, 8),
        runtimeFailure(model),
        Gap{12},
        make<Divider>(),
        projectsBand(model, projects),
        continueBand(model, recent),
    }
                                         .spacing(0)));
}

} // namespace lumvane
