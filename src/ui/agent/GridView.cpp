/*
 * Lists the live terminals under their projects, or shows the home page when there are none. The
 * list is read from the runtime in two places: to choose the page, and to group the terminals into
 * sections. Each section then makes one tile for each terminal.
 */
#include "ui/agent/GridView.h"

#include "app/tools/ToolsStore.h"
#include "base/Lists.h"
#include "core/agents/RuntimeStore.h"
#include "core/history/ProjectSessions.h"
#include "ui/agent/GridTile.h"
#include "ui/agent/HomeView.h"
#include "ui/art/ProjectIcon.h"
#include "ui/kit/Kit.h"
#include "ui/sidebar/SessionNeeds.h"

namespace lumvane {
namespace {

constexpr int narrowestTile = 380;
// Used between tiles, below a section's heading and between sections.
constexpr int gap = 10;

QList<RuntimeTerminal> liveTerminals(const RuntimeStore& runtime)
{
    return Lists::filtered(runtime.agents(), &RuntimeTerminal::live);
}

Child section(const SessionNeeds& needs, const Live<ProjectSessions>& project)
{
    // Terminals that belong to no project have an empty path, and their section goes without an
    // icon. The path can be read once, as it is also the section's key.
    const Child house = project->path.isEmpty() ? Child() : make<ProjectIcon>(project->path, 0.5);
    const auto tile = [needs](const Live<RuntimeTerminal>& terminal) -> Child {
        return make<GridTile>(needs, terminal);
    };
    // Tiles are matched to terminals by address, not by place in the list, so a terminal that ends
    // doesn't hand its tile to its neighbour.
    return Column{
        Row{house, make<Text>(project.of(&ProjectSessions::name)).semibold().lines(1)}.padding(0, Space::parts, 0, 0),
        make<KeyedList<RuntimeTerminal>>(project.of(&ProjectSessions::terminals), &RuntimeTerminal::address, tile)
            .grid(narrowestTile)
            .spacing(gap)
            .lazy(),
    }
        .spacing(gap);
}

Child gridPage(const SessionNeeds& needs)
{
    // Only live terminals go in; the other three arguments stay empty, so that nothing but running
    // sessions makes a section.
    const auto projects = [&runtime = needs.runtime, &tools = needs.tools] {
        return ProjectSessions::group(liveTerminals(runtime), {}, {}, {},
                                      [&](const QString& folder) { return tools.project(folder); });
    };
    const Child sections =
        make<KeyedList<ProjectSessions>>(projects, &ProjectSessions::path, std::bind_front(section, needs))
            .spacing(gap);
    return make<Page>().title("All sessions").body(make<ScrollArea>(Column{sections}.padding(Space::group)));
}

} // namespace

GridView::GridView(const SessionNeeds& needs)
{
    // The switch hangs on emptiness alone. Terminals that come and go while others are live are
    // left to the keyed lists within the page.
    setContent(this,
               make<Switcher>([&runtime = needs.runtime] { return liveTerminals(runtime).isEmpty(); },
                              [needs](bool empty) { return empty ? make<HomeView>(needs) : gridPage(needs); }));
}

} // namespace lumvane
