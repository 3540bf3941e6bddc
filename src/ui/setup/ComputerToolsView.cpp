#include "ui/setup/ComputerToolsView.h"

#include "ui/kit/Kit.h"
#include "ui/setup/APIKeysView.h"
#include "ui/setup/ContainersView.h"

namespace lumvane {

ComputerToolsView::ComputerToolsView()
{
    enum class Tab { docker, keys };
    const Live tab(Tab::docker);
    // Both tabs stay alive, so that a half-typed key survives a look at the other.
    Column{
        make<Segmented<Tab>>(tab, Options<Tab>{{Tab::docker, "Docker"}, {Tab::keys, "API Keys"}}),
        make<ContainersView>().visibleWhen([tab] { return *tab == Tab::docker; }),
        make<APIKeysView>().visibleWhen([tab] { return *tab == Tab::keys; }),
    }
        .alignCenter()
        .padding(0, Space::block, 0, 0)
        .attachTo(this);
    fillColor(Theme::night).minWidth(580).minHeight(360);
}

} // namespace lumvane
