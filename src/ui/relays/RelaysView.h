#pragma once

#include "ui/kit/Page.h"

namespace lumvane {

class AppModel;

// The Relays page: the map of who talks to whom, beside the panel in which the user reads and relays.
class RelaysView : public Page {
public:
    explicit RelaysView(AppModel& model);
};

} // namespace lumvane
