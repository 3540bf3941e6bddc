/*
 * Offers to install the runtime and shows that an install is under way. The view keeps no state:
 * its parts ask the RuntimeStore for its phase, and Route::current replaces the page once the
 * phase is neither missing nor installing.
 */
#include "ui/shell/RuntimeSetupView.h"

#include "core/agents/RuntimeStore.h"
#include "ui/kit/Kit.h"

namespace lumvane {

RuntimeSetupView::RuntimeSetupView(RuntimeStore& runtime)
{
    // Shared by the spinner, the version line and, negated, the button, so the button is hidden
    // during an install and can't start a second one.
    const auto installing = [&runtime] { return runtime.phase() == RuntimeStore::Phase::installing; };

    title("Lumvane");
    body(Column{
        make<Text>("Install the Lumvane Runtime", TextStyle::title).centered(),
        make<Text>("The runtime keeps your sessions running, with or without this window. It installs into your home "
                   "folder and needs no password.")
            .muted()
            .centered()
            .maxWidth(440),
        make<Spinner>().visibleWhen(installing),
        make<Text>("Downloading version " + RuntimeInstall::version(), TextStyle::detail).visibleWhen(installing),
        make<Button>("Install", [&runtime] { launch(runtime.install()); })
            .primary()
            .visibleWhen(std::not_fn(installing)),
    }
             .spacing(Space::block)
             .alignCenter()
             .alignMiddle()
             .padding(Space::page)
             .fill());
}

} // namespace lumvane
