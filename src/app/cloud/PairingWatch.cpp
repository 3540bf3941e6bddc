#include "app/cloud/PairingWatch.h"

#include "core/cloud/CloudStore.h"

namespace lumvane {

PairingWatch::PairingWatch(cloud::CloudStore& cloud, const Uuid& agent)
{
    m_poller.start(3s, [this, &cloud, agent] { return look(cloud.pairing(agent)); });
}

Task<> PairingWatch::look(Task<cloud::Pairing> reply)
{
    m_state = co_await m_scope(std::move(reply));
}

} // namespace lumvane
