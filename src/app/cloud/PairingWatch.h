#pragma once

#include "base/Poller.h"
#include "core/cloud/Pairing.h"

#include <QProperty>

namespace lumvane {

namespace cloud {
class CloudStore;
}

// Follows the pairing of an agent's computer for as long as it lives. A failed look keeps the last state.
class PairingWatch {
public:
    PairingWatch(cloud::CloudStore& cloud, const Uuid& agent);

    cloud::Pairing state() const { return m_state; } // observable; empty before the first reply
    void refresh() { m_poller.trigger(); }

private:
    Task<> look(Task<cloud::Pairing> reply);

    QProperty<cloud::Pairing> m_state;
    Poller m_poller;
    TaskScope m_scope;
};

} // namespace lumvane
