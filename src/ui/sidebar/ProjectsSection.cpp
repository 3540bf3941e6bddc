/*
 * Assembles the projects section around one live list of projects, which a watcher fills from the
 * session starter. Two values are derived from that list: the folders in use, which the tools
 * store locates, and the project paths, which the usage store watches. The list itself and the
 * usage store go on to ProjectGroups, which shows them.
 */
#include "ui/sidebar/ProjectsSection.h"

#include "app/roles/Navigation.h"
#include "app/roles/SessionStarter.h"
#include "app/sessions/LocalSessionStore.h"
#include "app/tools/ToolsStore.h"
#include "base/Lists.h"
#include "base/Names.h"
#include "base/Settings.h"
#include "core/agents/RuntimeStore.h"
#include "ui/kit/Kit.h"
#include "ui/sidebar/ProjectGroups.h"
#include "ui/sidebar/RecentWindow.h"
#include "ui/sidebar/SessionNeeds.h"
#include "ui/sidebar/SidebarSection.h"

namespace lumvane {
namespace {

void fillRecentMenu(Menu& menu, ToolsStore& tools)
{
    menu.note("Show");
    for (const RecentWindow& window : RecentWindow::all()) {
        // Only the hours are stored, and RecentWindow::chosen finds the window again by them, so
        // no two windows may share the same hours.
        menu.check(window.title, window.hours == RecentWindow::chosen().hours,
                   [hours = window.hours] { settings().sidebarRecent.setValue(hours); });
    }
    // Without archived projects the submenu is left out rather than shown empty.
    if (tools.archivedProjects().isEmpty())
        return;
    menu.submenu("Archived Projects", [&tools](Menu& archived) {
        for (const QString& path : tools.archivedProjects()) {
            archived
                .item("Unarchive " + Names::shown(Paths::lastComponent(path)),
                      [&tools, path] { tools.addProject(path); })
                .help(Paths::abbreviatingHome(path));
        }
    });
}

Child recentMenu(ToolsStore& tools)
{
    // Label and tint are functions of the chosen window. The tint sets a time limit apart from
    // "All", whose hours are 0, as a limit can leave whole projects out of the list.
    return make<Button>([] { return RecentWindow::chosen().shortLabel; })
        .borderless()
        .fontSize(TextStyle::fine.size)
        .semibold()
        .tint([] { return RecentWindow::chosen().hours > 0 ? Theme::sky : Theme::muted; })
        .menu([&tools](Menu& menu) { fillRecentMenu(menu, tools); }, false)
        .help("Show sessions active in the last hour, day or week");
}

// Offered only when hooks are pending and nothing needs connecting any more, so the two steps are
// not asked for at once.
Child codexApproval(LocalSessionStore& local, Navigation& navigation)
{
    return Row{make<Button>("Approve Codex hooks", [&navigation] { navigation.showCodexApproval = true; })
                   .fillWidth()
                   .help("Codex runs Lumvane's hooks only after you approve them.")}
        .padding(Space::items, Space::beside)
        .visibleWhen([&local] { return !local.codexPending().isEmpty() && !local.needsConnecting(); });
}

// The folders in which the sessions on this computer work, or worked.
QSet<QString> foldersInUse(const QList<ProjectSessions>& projects)
{
    // Being a set, it names a folder shared by several projects once, and it stays equal when the
    // projects merely change their order.
    QSet<QString> folders;
    for (const ProjectSessions& project : projects)
        folders += project.folders();
    return folders;
}

} // namespace

QStringList ProjectsSection::measuredPaths(const QList<ProjectSessions>& projects)
{
    QStringList paths = Lists::mapped(projects, &ProjectSessions::path);
    // Sessions without a folder come under an empty path, which has nothing to measure.
    paths.removeAll(QString());
    return paths;
}

ProjectsSection::ProjectsSection(const SessionNeeds& needs, FolderSizes& folderSizes)
    : m_usage(folderSizes)
{
    const Live<QList<ProjectSessions>> projects;
    watch(this, [projects, needs] { projects.set(needs.starter.projects()); });
    const auto locate = [needs](const QSet<QString>& folders) { launch(needs.tools.locate(folders)); };
    // The initial call hands over the folders known at construction; otherwise nothing would be
    // located until they changed. The same goes for the measured paths below.
    onChange(this, projects.of(foldersInUse), locate, Initially::call);

    onChange(this, projects.of(measuredPaths), [this](const QStringList& now) { m_usage.watch(now); }, Initially::call);

    const Child open =
        SidebarSection::action("Open", "Open a folder as a project (" + Shortcuts::hint(Command::openProject) + u')',
                               [this] { Shortcuts::trigger(Command::openProject, this); });
    const Stack content =
        Column{codexApproval(needs.local, needs.navigation), make<ProjectGroups>(needs, projects, m_usage)}.spacing(0);
    setContent(this, make<SidebarSection>("Projects", content, Row{recentMenu(needs.tools), open}));
}

} // namespace lumvane
