#pragma once

#include "core/cloud/OrgChart.h"
#include "ui/kit/Clickable.h"

namespace lumvane {

class AppModel;

// An agent of the workspace's chart. A click opens it here when we know it, and else on the site.
class OrgAgentCard : public Clickable {
public:
    static constexpr int cardWidth = 210;

    // A `lead` has others report to it.
    OrgAgentCard(AppModel& model, const Value<cloud::OrgChart::Agent>& agent, const Value<bool>& lead);
};

} // namespace lumvane
