#pragma once

namespace lumvane {
class AppModel;
class Menu;
struct RuntimeTerminal;
} // namespace lumvane

// The context menu of a terminal, wherever one is shown.
namespace lumvane::AgentMenu {

void fill(Menu& menu, AppModel& model, const RuntimeTerminal& terminal);

// Starts an ended terminal's agent anew and selects it.
void startAgain(AppModel& model, const RuntimeTerminal& terminal);

} // namespace lumvane::AgentMenu
