#include "ui/shell/RootView.h"

#include "app/AppModel.h"
#include "app/roles/WelcomeFlow.h"
#include "base/Settings.h"
#include "ui/agent/ApprovalCards.h"
#include "ui/kit/Kit.h"
#include "ui/kit/TabOrder.h"
#include "ui/setup/WelcomeView.h"
#include "ui/shell/Pages.h"
#include "ui/shell/Parts.h"
#include "ui/shell/Sheets.h"
#include "ui/sidebar/Sidebar.h"

namespace lumvane {
namespace {

constexpr int narrowestSidebar = 230;
constexpr int widestSidebar = 380;
constexpr int approvalCards = 3;

Child workspace(AppModel& model)
{
    const Child sidebar = make<Sidebar>(Parts::sidebar(model));
    const Child page = make<Switcher>([&model] { return Route::current(model); },
                                      [&model](const Route& route) { return Pages::build(model, route); });
    return Row{
        make<SideColumn>(sidebar, settings().sidebarWidth, narrowestSidebar, widestSidebar, SideColumn::Edge::leading)
            .fillColor(Theme::bar),
        // The cards push the page down, so that they cover none of it.
        Column{make<ApprovalCards>(Parts::approvals(model), approvalCards), page}.spacing(0).alignCenter().fill(),
    }
        .spacing(0);
}

Child stage(AppModel& model, WelcomeFlow::Stage stage)
{
    if (stage == WelcomeFlow::Stage::app)
        return workspace(model);
    // A request waits for its answer whatever the window shows: before the workspace, its card lies above the page.
    const Child page = stage == WelcomeFlow::Stage::welcome
        ? Child(make<WelcomeView>(Parts::welcome(model)))
        : Child(Column{make<Spinner>()}.alignCenter().alignMiddle().fill());
    return Column{make<ApprovalCards>(Parts::approvals(model), approvalCards), page}.spacing(0).alignCenter().fill();
}

} // namespace

RootView::RootView(AppModel& model)
{
    fillColor(Theme::night).fill();
    const auto build = [this, &model](WelcomeFlow::Stage now) {
        // A page names the window as it appears.
        window()->setWindowTitle("Lumvane");
        TabOrder::focusFirstLater(window());
        return stage(model, now);
    };
    setContent(this, make<Switcher>([&model] { return model.welcome().stage.value(); }, build));
    Sheets::attach(this, model);
}

} // namespace lumvane
