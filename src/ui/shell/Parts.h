#pragma once

#include "ui/map/SceneBuilder.h"
#include "ui/relays/RelaysView.h"

namespace lumvane {
class AppModel;
}

// Where the window takes the model apart: what each page reads of it, and what it may do.
namespace lumvane::Parts {

SceneBuilder::Needs scene(AppModel& model);
RelaysView::Needs relays(AppModel& model);

} // namespace lumvane::Parts
