/*
 * Builds the header of a project's group from a small Content value. contentOf condenses a project
 * into that value, and the view reads name, fold state and counts from it through functions, so
 * they can change while the widgets stay. Usage figures come separately, looked up by path in the
 * usage store. An empty path means there is no folder: the icon and the new session button are
 * left out, and a click on the label folds the group.
 */
#include "ui/sidebar/ProjectHeader.h"

#include "app/roles/Navigation.h"
#include "app/roles/UserActions.h"
#include "base/Names.h"
#include "base/Paths.h"
#include "core/agents/RuntimeStore.h"
#include "core/history/ProjectSessions.h"
#include "ui/art/ProjectIcon.h"
#include "ui/kit/Kit.h"
#include "ui/kit/StatusColor.h"
#include "ui/sidebar/Count.h"
#include "ui/sidebar/Folds.h"
#include "ui/sidebar/NewSessionButton.h"
#include "ui/sidebar/PixelChevron.h"
#include "ui/sidebar/ProjectLoad.h"
#include "ui/sidebar/ProjectMenu.h"
#include "ui/sidebar/SessionNeeds.h"

namespace lumvane {
namespace {

using Content = ProjectHeader::Content;

// Empty while the store has no figures for the path. The label then falls back on a default
// ProjectLoad, and the tip shows the path alone.
std::optional<ProjectLoad> loadOf(const ProjectUsageStore& usage, const QString& path)
{
    const auto figures = usage.byProject(path);
    return figures ? std::optional(ProjectLoad{*figures, usage.memoryBytes(), usage.cores()}) : std::nullopt;
}

// Hidden at zero, so a closed group with 2 sessions working and none waiting shows a single
// number.
Child counter(const Value<qsizetype>& count, Color color, const QString& meaning)
{
    const auto number = [count] { return QString::number(count()); };
    return make<Count>(number, color).help([=] { return QString(number() + u' ' + meaning); }).visibleWhen([count] {
        return count() > 0;
    });
}

Stack label(const Value<Content>& project, const ProjectUsageStore& usage)
{
    // Read once, like the path in the constructor: the icon, the usage lookup and the fold key
    // stay with this value, which is why `project` must not change its path.
    const QString path = project().path;
    const auto line = [&usage, path] { return loadOf(usage, path).value_or(ProjectLoad()).usageLine(); };
    const auto color = [&usage, path] {
        return loadOf(usage, path).value_or(ProjectLoad()).isHeavy() ? Theme::coral : Theme::muted;
    };
    return Row{
        path.isEmpty() ? Child() : make<ProjectIcon>(path, 0.5),
        path.isEmpty() ? Child() : Child(Gap{Space::items}),
        Column{make<Text>([project] { return Names::shown(project().name); }).semibold().lines(1),
               make<Text>(line, TextStyle::caption).color(color).equalDigits().lines(1)}
            .spacing(Space::hairline)
            .fillWidth(),
        Row{counter([project] { return project().needingYou; }, statusColor(ClaudeSession::Activity::needsYou),
                    "need you"),
            counter([project] { return project().working; }, statusColor(ClaudeSession::Activity::working), "working")}
            .spacing(Space::parts)
            .padding(Space::parts, 0, 0, 0)
            .visibleWhen([project] { return !project().open; }),
    }
        .spacing(0);
}

} // namespace

Content ProjectHeader::contentOf(const ProjectSessions& project, const AgentRoster& runtime, bool open)
{
    // An open group shows its sessions themselves. Leaving the counts at zero also keeps the
    // Content equal when a session changes phase, so that the header's line does not change with
    // it.
    if (open)
        return {project.path, project.name, true};
    // Terminals are judged by their phase in the roster, outside sessions by their own activity,
    // and both are added: 2 terminals and 1 outside session that need you give 3.
    const auto count = [&](AgentPhase::State phase, ClaudeSession::Activity activity) {
        return std::ranges::count_if(project.terminals, [&](const auto& each) { return runtime.phase(each) == phase; })
            + std::ranges::count(project.outside, activity, &ClaudeSession::activity);
    };
    return {project.path, project.name, false, count(AgentPhase::needs, ClaudeSession::Activity::needsYou),
            count(AgentPhase::working, ClaudeSession::Activity::working)};
}

ProjectHeader::ProjectHeader(const SessionNeeds& needs, const Value<Content>& project, const ProjectUsageStore& usage)
{
    const QString path = project().path;
    const auto name = [project] { return Names::shown(project().name); };
    const auto open = [project] { return project().open; };
    // The state is read at the click, not when the header is built, so one action both folds and
    // unfolds.
    const Action fold = [=] { Folds::setOpen(Folds::project(path), !open()); };
    const Action show = [needs, path] { needs.navigation.showProject(path); };
    const auto details = [&usage, path] {
        const auto load = loadOf(usage, path);
        return QString(Paths::abbreviatingHome(path) + (load ? QString(u'\n' + load->usageHelp()) : QString()));
    };
    // Two click targets lie side by side: the chevron folds in every case, while the label opens
    // the project's page if there is a path.
    Row{
        Row{
            make<Clickable>(Row{make<PixelChevron>(open)}, fold).flat().fixedSize(14, 28).named([=] {
                return QString((open() ? "Collapse " : "Expand ") + name());
            }),
            make<Clickable>(label(project, usage), path.isEmpty() ? fold : show)
                .selected([needs, path] { return !path.isEmpty() && needs.navigation.shows(Selection::project(path)); })
                .hoverFill(std::nullopt)
                .listRow()
                .padding(Space::parts, 0, 0, 0)
                .minHeight(Height::listRow)
                .help(details),
        }
            .spacing(0),
        path.isEmpty() ? Child() : make<NewSessionButton>(needs, path, name, false),
    }
        .spacing(Space::parts)
        .padding(Space::items, 0, 0, 0)
        .attachTo(this);
    contextMenu([needs, path](Menu& menu) { ProjectMenu::fill(menu, needs, path); });
}

} // namespace lumvane
