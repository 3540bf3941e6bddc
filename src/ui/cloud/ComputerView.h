#pragma once

#include "core/cloud/Computer.h"
#include "ui/kit/Page.h"

namespace lumvane {

struct CloudNeeds;

// The page of a paired computer: its health, coding tools, live agents and sessions. Another computer needs another
// page, so that nothing asked of one goes to the other.
class ComputerView : public Page {
public:
    ComputerView(const CloudNeeds& needs, const Live<cloud::Computer>& computer);
};

} // namespace lumvane
