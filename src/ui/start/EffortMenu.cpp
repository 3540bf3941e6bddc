/*
 * Reads both the button's title and the menu's check mark from the effort setting, and writes a
 * picked level back there, keeping no copy of its own.
 */
#include "ui/start/EffortMenu.h"

#include "base/Settings.h"
#include "ui/start/Effort.h"

namespace lumvane {

EffortMenu::EffortMenu()
    : Button([] { return Effort::title(settings().effort()); })
{
    menu([](Menu& menu) {
        for (const QString& level : Effort::levels())
            menu.check(Effort::title(level), level == settings().effort(), [=] { settings().effort.setValue(level); });
    });
    named("Effort").help("Effort for every Claude Code and Codex session Lumvane starts");
}

} // namespace lumvane
