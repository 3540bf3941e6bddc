#pragma once

#include "app/cloud/ComputerReport.h"
#include "core/cloud/Computer.h"
#include "core/cloud/LiveAgents.h"
#include "ui/kit/Stack.h"

namespace lumvane {

namespace cloud {
class CloudStore;
}

// The agents that run on a paired computer. A click on one opens its panel below it.
class LiveAgentsBlock : public View {
public:
    LiveAgentsBlock(cloud::CloudStore& cloud, const Live<cloud::Computer>& computer);

private:
    void load() { launch(m_report.load()); }
    Child agents();
    Child agentRow(const Live<cloud::LiveAgent>& agent);

    cloud::CloudStore& m_cloud;
    const Uuid m_machine;
    ComputerReport<cloud::LiveResult> m_report;
    Live<std::optional<QString>> m_picked;
};

} // namespace lumvane
