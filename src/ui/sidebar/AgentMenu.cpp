/*
 * Fills a terminal's menu according to whether it is live, and starts ended agents again. Items
 * that act on the runtime or the starter hand their result to `actions.attempt`, while the others
 * set a property of the navigation.
 */
#include "ui/sidebar/AgentMenu.h"

#include "app/roles/Navigation.h"
#include "app/roles/SessionStarter.h"
#include "app/roles/UserActions.h"
#include "app/sessions/LocalSessionStore.h"
#include "app/tools/ToolsStore.h"
#include "core/agents/RuntimeStore.h"
#include "core/link/TerminalLabels.h"
#include "ui/sidebar/PinButton.h"
#include "ui/sidebar/SessionNeeds.h"

namespace lumvane::AgentMenu {

void fill(Menu& menu, const SessionNeeds& needs, const RuntimeTerminal& terminal)
{
    // Items run after fill() has returned, so they capture copies of the address or terminal, as
    // it was when the menu was filled.
    const QString address = terminal.address;
    const auto showChanges = [needs, terminal] { needs.navigation.changesFor = terminal; };

    menu.item("Rename…", [needs, terminal] {
        needs.navigation.renaming = Navigation::Renaming{ToolsStore::key(terminal), needs.tools.title(terminal)};
    });
    // An ended terminal can't be interrupted, stopped or relayed, so its menu ends here, and it
    // gets "Start Again" only if the launcher has a way to resume it.
    if (!terminal.live()) {
        if (AgentLauncher::resume(terminal))
            menu.item("Start Again", [needs, terminal] { startAgain(needs, terminal); });
        menu.item("Show Changes", showChanges);
        menu.item("Clear", [needs, address] { needs.actions.attempt(needs.runtime.remove(address)); });
        return;
    }
    menu.item("Interrupt", [needs, address] { needs.actions.attempt(needs.runtime.interrupt(address)); });
    menu.item("Show Changes", showChanges);
    // Relaying needs a session label whose session the local store knows. The lambda keeps the
    // whole optional, which this test has shown to be filled.
    if (const auto id = terminal.label(TerminalLabels::session); id && needs.local.session(*id))
        menu.item("Relay…", [needs, id] { needs.navigation.setRelayDraft(RelayDraft{*id}); });
    PinButton::addTo(menu, Pins::terminal(terminal));
    menu.separator().item("Stop", [needs, address] { needs.actions.attempt(needs.runtime.stop(address)); });
}

void startAgain(const SessionNeeds& needs, const RuntimeTerminal& terminal)
{
    needs.actions.attempt(needs.starter.startAgain(terminal));
}

} // namespace lumvane::AgentMenu
