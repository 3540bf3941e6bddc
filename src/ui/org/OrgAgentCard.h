#pragma once

#include "core/cloud/OrgChart.h"
#include "ui/kit/Clickable.h"

namespace lumvane {

class Navigation;
namespace cloud {
class CloudStore;
}

// An agent of the workspace's chart. A click opens it here when we know it, and else on the site.
class OrgAgentCard : public Clickable {
public:
    static constexpr int cardWidth = 210;

    // A `lead` has others report to it.
    // Where the card finds the agent's workspace, and opens the agent.
    struct Needs {
        cloud::CloudStore& cloud;
        Navigation& navigation;
    };

    OrgAgentCard(const Needs& needs, const Value<cloud::OrgChart::Agent>& agent, const Value<bool>& lead);
};

} // namespace lumvane
