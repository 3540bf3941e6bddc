#include "ui/agent/GridView.h"

#include "app/AppModel.h"
#include "app/ToolsStore.h"
#include "base/Lists.h"
#include "core/history/ProjectSessions.h"
#include "ui/agent/GridTile.h"
#include "ui/agent/HomeView.h"
#include "ui/art/ProjectIcon.h"
#include "ui/kit/Kit.h"

namespace lumvane {
namespace {

constexpr int narrowestTile = 380;
constexpr int gap = 10;

QList<RuntimeTerminal> liveTerminals(const AppModel& model)
{
    return Lists::filtered(model.runtime().agents(), &RuntimeTerminal::live);
}

Child section(AppModel& model, const Live<ProjectSessions>& project)
{
    const Child house = project->path.isEmpty() ? Child() : make<ProjectIcon>(project->path, 0.5);
    const auto tile = [&model](const Live<RuntimeTerminal>& terminal) -> Child {
        return make<GridTile>(model, terminal);
    };
    return Column{
        Row{house, make<Text>(project.of(&ProjectSessions::name)).semibold().lines(1)}.padding(0, 6, 0, 0),
        make<KeyedList<RuntimeTerminal>>(project.of(&ProjectSessions::terminals), &RuntimeTerminal::address, tile)
            .grid(narrowestTile)
            .spacing(gap)
            .lazy(),
    }
        .spacing(gap);
}

Child gridPage(AppModel& model)
{
    const auto projects = [&model] {
        return ProjectSessions::group(liveTerminals(model), {}, {}, {},
                                      [&](const QString& folder) { return model.tools().project(folder); });
    };
    const Child sections =
        make<KeyedList<ProjectSessions>>(projects, &ProjectSessions::path, std::bind_front(section, std::ref(model)))
            .spacing(gap);
    return make<Page>().title("All sessions").body(make<ScrollArea>(Column{sections}.padding(12)));
}

} // namespace

GridView::GridView(AppModel& model)
{
    setContent(this,
               make<Switcher>([&model] { return liveTerminals(model).isEmpty(); },
                              [&model](bool empty) { return empty ? make<HomeView>(model) : gridPage(model); }));
}

} // namespace lumvane
