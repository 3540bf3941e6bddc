#include "ui/shell/Parts.h"

#include "app/AppModel.h"

namespace lumvane::Parts {

SceneBuilder::Needs scene(AppModel& model)
{
    return {.runtime = model.runtime(),
            .local = model.local(),
            .tools = model.tools(),
            .map = model.map(),
            .cloud = model.cloud()};
}

RelaysView::Needs relays(AppModel& model)
{
    return {.local = model.local(), .tools = model.tools(), .navigation = model, .actions = model};
}

} // namespace lumvane::Parts
