/*
 * Sets up the Relays page: a map and a panel side by side, above them a switch for waking idle
 * sessions. Both parts get the same live list of links.
 */
#include "ui/relays/RelaysView.h"

#include "app/sessions/LocalSessionStore.h"
#include "ui/kit/Kit.h"
#include "ui/relays/RelayMapView.h"
#include "ui/relays/RelayPanel.h"

namespace lumvane {

RelaysView::RelaysView(const Needs& needs)
{
    LocalSessionStore& local = needs.local;
    const Live<QList<RelayMap::Link>> links;
    // Derived here once from the store's messages, so that the map and the panel can't differ in
    // their links.
    watch(this, [&local, links] { links.set(RelayMap::links(local.messages())); });

    const Binding<bool> wakes([&local] { return local.wakeCodex(); }, [&local](bool on) { local.setWakeCodex(on); });
    title("Relays", "Drag from one session to another to relay a message");
    actions({make<CheckBox>("Wake idle sessions", wakes)
                 .help("Lumvane starts idle Codex sessions, and Claude Code sessions running in Lumvane, when a "
                       "message waits for them.")});
    body(Row{make<RelayMapView>(needs, links), make<Divider>(Qt::Vertical),
             make<RelayPanel>(needs, links).fixedWidth(330).fillHeight()});
}

} // namespace lumvane
