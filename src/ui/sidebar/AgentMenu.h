#pragma once

namespace lumvane {
struct SessionNeeds;
class Menu;
struct RuntimeTerminal;
} // namespace lumvane

// The context menu of a terminal, wherever one is shown.
namespace lumvane::AgentMenu {

void fill(Menu& menu, const SessionNeeds& needs, const RuntimeTerminal& terminal);

// Starts an ended terminal's agent anew and selects it.
void startAgain(const SessionNeeds& needs, const RuntimeTerminal& terminal);

} // namespace lumvane::AgentMenu
