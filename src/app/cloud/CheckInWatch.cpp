#include "app/cloud/CheckInWatch.h"

#include "base/Lists.h"
#include "core/cloud/CloudStore.h"

namespace lumvane {

CheckInWatch::CheckInWatch(cloud::CloudStore& cloud, const Uuid& workspace, const Uuid& agent)
    : m_cloud(cloud)
{
    m_poller.start(3s, [=, this] { return look(workspace, agent); });
}

// The user has stopped waiting, and the agent may have joined since the last look.
CheckInWatch::~CheckInWatch()
{
    if (!checkedIn())
        launch(m_cloud.refresh());
}

Task<> CheckInWatch::look(Uuid workspace, Uuid agent)
{
    // The store answers for the selected workspace from what it holds, which is fresh only the first time.
    if (std::exchange(m_looked, true))
        co_await m_scope(m_cloud.refresh());
    if (const auto agents = co_await m_scope(attempt(m_cloud.agentsIn(workspace))))
        m_agent = Lists::find(*agents, &cloud::CloudAgent::id, agent);
    if (checkedIn()) {
        m_poller.stop();
        co_await m_cloud.refresh();
    }
}

} // namespace lumvane
