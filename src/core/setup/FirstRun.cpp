/*
 * Chooses between the welcome page, the app and waiting, from what is known of the user, the
 * runtime and its terminals.
 */
#include "core/setup/FirstRun.h"

namespace lumvane::FirstRun {

Decision decide(bool completed, bool signedIn, const RuntimeStore::Phase& phase,
                const QList<std::optional<QString>>& terminalNames)
{
    using Phase = RuntimeStore::Phase;
    if (completed || signedIn || phase == Phase::failed)
        return Decision::app;
    if (phase == Phase::starting || phase == Phase::installing)
        return Decision::pending;

    const auto isForSetup = [](const auto& name) { return name && name->startsWith(setupTerminal); };
    // An empty list passes all_of, so a runtime without terminals gets the welcome too. A terminal
    // without a name counts as the user's own.
    return phase == Phase::missing || std::ranges::all_of(terminalNames, isForSetup) ? Decision::welcome
                                                                                     : Decision::app;
}

} // namespace lumvane::FirstRun
