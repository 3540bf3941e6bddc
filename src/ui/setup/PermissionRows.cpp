/*
 * Lists the agent permissions, each with a word for its state, from one reading that the rows
 * share. The reading is taken at the start and again whenever the runtime's phase changes.
 */
#include "ui/setup/PermissionRows.h"

#include "app/tools/ToolsStore.h"
#include "core/agents/RuntimeStore.h"
#include "ui/kit/Kit.h"
#include "ui/setup/SetupStatus.h"

namespace lumvane {
namespace {

using Reading = std::optional<AgentPermissions>;

Child status(AgentPermissions::Kind kind, const Reading& allowed)
{
    if (!allowed)
        return make<Text>("Checking", TextStyle::detail);
    if (allowed->allows(kind))
        return SetupStatus::light("Allowed", Theme::grass);
    return SetupStatus::light("Not available", Theme::muted).help("The Lumvane Runtime can't reach a display.");
}

} // namespace

PermissionRows::PermissionRows(RuntimeStore& runtime, ToolsStore& tools)
{
    // Empty until the first answer arrives, which the rows show as "Checking".
    const Live<Reading> allowed;
    Column rows{};
    for (const auto kind : AgentPermissions::allKinds) {
        rows.add(make<BandRow>(AgentPermissions::title(kind), AgentPermissions::detail(kind),
                               make<Switcher>(allowed, std::bind_front(status, kind))));
    }
    rows.spacing(0).attachTo(this);

    // The runtime's environment is asked for at each check, not kept from the first. An empty
    // answer is dropped, so the rows keep the last known state and don't fall back to "Checking".
    const auto check = [=, this, &runtime, &tools](const RuntimeStore::Phase&) {
        m_scope.run(tools.permissions(runtime.environment()), [allowed](const Reading& reading) {
            if (reading)
                allowed.set(reading);
        });
    };
    onChange(this, [&runtime] { return runtime.phase(); }, check, Initially::call);
}

} // namespace lumvane
