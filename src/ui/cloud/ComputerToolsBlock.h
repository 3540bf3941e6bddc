#pragma once

#include "app/cloud/CloudNeeds.h"
#include "app/cloud/ComputerToolsStore.h"
#include "core/cloud/Computer.h"
#include "ui/kit/Stack.h"

namespace lumvane {

// The coding tools that are installed on a paired computer, a card for each.
class ComputerToolsBlock : public View {
public:
    using Tool = ComputerToolsStore::Tool;

    ComputerToolsBlock(const CloudNeeds& needs, const Live<cloud::Computer>& computer);

    // "Version 1.0.3 (1.0.4 is out) · Not signed in · Model: sonnet"
    static QString detail(const Tool& tool);

private:
    Child tools();
    Child toolRow(const Live<Tool>& tool);
    Child signInLine(const Live<cloud::SignIn>& signIn);

    Live<cloud::Computer> m_computer;
    ComputerToolsStore m_store;
};

} // namespace lumvane
