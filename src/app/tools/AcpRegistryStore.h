#pragma once

#include "base/TaskScope.h"
#include "core/setup/AcpRegistry.h"

#include <QProperty>

namespace lumvane {

// One look at the ACP Registry: fetches its listing as it is made, and installs one agent at a time. An install runs
// to its end also when the store goes. Getters can be watched.
class AcpRegistryStore {
public:
    AcpRegistryStore();

    std::optional<AcpRegistry::Listing> listing() const { return m_listing; }
    QList<AcpRegistry::Agent> shown(const QString& query) const;
    std::optional<QString> adding() const { return m_adding; } // an agent's id
    std::optional<QString> error() const { return m_error; }

    // On success the listing's agent becomes `added`.
    void add(const AcpRegistry::Agent& agent);

private:
    void markAdded(const QString& id);

    QProperty<std::optional<AcpRegistry::Listing>> m_listing;
    QProperty<std::optional<QString>> m_adding;
    QProperty<std::optional<QString>> m_error;
    TaskScope m_scope;
};

} // namespace lumvane
