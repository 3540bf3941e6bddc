#include "ui/sidebar/AgentMenu.h"

#include "app/AppModel.h"
#include "app/LocalSessionStore.h"
#include "app/ToolsStore.h"
#include "ui/sidebar/PinButton.h"

namespace lumvane::AgentMenu {
namespace {

Task<> selectWhenStarted(AppModel& model, Task<QString> starting)
{
    model.setSelection(Selection::terminal(co_await starting));
}

} // namespace

void fill(Menu& menu, AppModel& model, const RuntimeTerminal& terminal)
{
    const QString address = terminal.address;
    const auto showChanges = [&model, terminal] { model.changesFor = terminal; };

    menu.item("Rename…", [&model, terminal] {
        model.renaming = AppModel::Renaming{ToolsStore::key(terminal), model.tools().title(terminal)};
    });
    if (!terminal.live()) {
        if (AgentLauncher::resume(terminal))
            menu.item("Start Again", [&model, terminal] { startAgain(model, terminal); });
        menu.item("Show Changes", showChanges);
        menu.item("Clear", [&model, address] { model.attempt(model.runtime().remove(address)); });
        return;
    }
    menu.item("Interrupt", [&model, address] { model.attempt(model.runtime().interrupt(address)); });
    menu.item("Show Changes", showChanges);
    if (const auto id = terminal.label("lumvane.session"); id && model.local().session(*id))
        menu.item("Relay…", [&model, id] { model.setRelayDraft(RelayDraft{*id}); });
    PinButton::addTo(menu, Pins::terminal(terminal));
    menu.separator().item("Stop", [&model, address] { model.attempt(model.runtime().stop(address)); });
}

void startAgain(AppModel& model, const RuntimeTerminal& terminal)
{
    model.attempt(selectWhenStarted(model, model.runtime().startAgain(terminal.address)));
}

} // namespace lumvane::AgentMenu
