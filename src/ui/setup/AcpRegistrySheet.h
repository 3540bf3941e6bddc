#pragma once

#include "app/tools/AcpRegistryStore.h"
#include "ui/kit/Sheet.h"

namespace lumvane {

// Searches the ACP Registry and adds its agents.
class AcpRegistrySheet : public Sheet {
public:
    AcpRegistrySheet();

private:
    Child header();
    Child listed(const Live<AcpRegistry::Listing>& listing);
    Child row(const Live<AcpRegistry::Agent>& agent);

    AcpRegistryStore m_store;
    Live<QString> m_query;
};

} // namespace lumvane
