/*
 * Builds a page of titled bands in one reading column: the tools, computer use, sessions and
 * messages. The constructor runs once and fixes which bands exist, while the closures it hands on
 * ask the stores again later. These closures hold references to the stores and actions, so those
 * have to outlive the page.
 */
#include "ui/setup/ToolsView.h"

#include "app/roles/UserActions.h"
#include "app/sessions/LocalSessionStore.h"
#include "app/tools/ToolsStore.h"
#include "base/Format.h"
#include "core/agents/RuntimeStore.h"
#include "core/setup/AgentPermissions.h"
#include "ui/kit/Kit.h"
#include "ui/setup/ImportRows.h"
#include "ui/setup/PermissionRows.h"
#include "ui/setup/ToolRows.h"

namespace lumvane {
namespace {

Child sessionsBand(ToolsStore& tools)
{
    // The import rows and the closure share this value. The closure reads it for the import first
    // and empties it afterwards, so the next choice starts from nothing.
    const Live<ImportRows::Projects> chosen;
    return make<Band>("Sessions", make<ImportRows>(tools, chosen, [chosen, &tools] {
                          tools.importProjects(*chosen);
                          chosen.set({});
                      }));
}

Child messagesRow(const ToolsView::Needs& needs)
{
    // The sentence is put together once, when the row is built, and relies on the Switcher in
    // messagesBand to be renewed. The button asks connecting() through a closure instead.
    return make<BandRow>("Messages between sessions",
                         "Let your sessions message each other and you, and list them all here. Adds hooks to "
                             + Format::locale().createSeparatedList(
                                 Messages::toolNames(needs.local.codexInstalled(), needs.local.antigravityInstalled()))
                             + u'.',
                         make<Button>("Turn on", [needs] {
                             needs.actions.attempt(needs.local.connect());
                         }).enabledWhen([needs] { return !needs.local.connecting(); }));
}

// Built anew when a tool comes or goes, so that it names the tools that are here.
Child messagesBand(const ToolsView::Needs& needs)
{
    return make<Band>("Messages",
                      make<Switcher>([needs] { return needs.tools.found(); },
                                     [needs](const auto&) { return messagesRow(needs); }))
        .visibleWhen([needs] { return needs.local.needsConnecting(); });
}

} // namespace

ToolsView::ToolsView(const Needs& needs)
{
    Column bands{make<Band>("Tools", make<ToolRows>(needs.runtime, needs.tools))};
    // Asked only while the page is built: without a helper the band is left out altogether, not
    // just hidden.
    if (needs.tools.permissionsHelper())
        bands.add(make<Band>("Computer use", make<PermissionRows>(needs.runtime, needs.tools)));
    title("Coding tools");
    body(readingColumn(bands.add(sessionsBand(needs.tools)).add(messagesBand(needs)).spacing(0)));
}

} // namespace lumvane
