/*
 * Shows a row whose button opens the registry's sheet.
 */
#include "ui/setup/AcpRegistryRows.h"

#include "ui/kit/Band.h"
#include "ui/setup/AcpRegistrySheet.h"

namespace lumvane {

AcpRegistryRows::AcpRegistryRows()
{
    // The button and the sheet share this flag through copies of the handle, so it needs no member
    // and outlives the constructor.
    const Live<bool> open;
    setContent(this,
               make<BandRow>("More agents in the ACP Registry",
                             "Agents that speak the Agent Client Protocol, installed into Lumvane's own folder and "
                             "run like your other tools.",
                             make<Button>("Browse", [open] { open.set(true); }).named("Browse the ACP Registry")));
    presentWhile(this, open, []() -> Overlay& { return make<AcpRegistrySheet>(); });
}

} // namespace lumvane
