/*
 * Offers one press action in two looks, a titled button or a small "+". The press starts the only
 * usable tool directly, or opens the picker at this view when there is no single choice. The path
 * is read at the press, so it is the project's current one.
 */
#include "ui/sidebar/NewSessionButton.h"

#include "app/roles/Navigation.h"
#include "app/roles/SessionStarter.h"
#include "app/roles/UserActions.h"
#include "app/tools/ToolsStore.h"
#include "core/agents/RuntimeStore.h"
#include "ui/kit/Kit.h"
#include "ui/sidebar/SessionNeeds.h"
#include "ui/sidebar/ToolPicker.h"

namespace lumvane {

NewSessionButton::NewSessionButton(const SessionNeeds& needs, const Value<QString>& path, const Value<QString>& name,
                                   bool titled)
{
    // A second click while the only tool starts would start it twice.
    const Live<bool> starting;
    const auto press = [this, needs, path, starting] {
        if (const auto tool = ToolPicker::onlyChoice(needs.tools)) {
            // `starting` is shared by all presses of this button, and startOnce() uses it to let
            // one start through at a time.
            startOnce(needs, {.argv = {tool->id}, .cwd = path()}, starting);
            launch(needs.tools.refresh());
        } else {
            make<ToolPicker>(needs, path()).open(this);
        }
    };
    // Neither look shows the project, so the name adds it, as in "New session in site".
    const auto named = [name] { return QString("New session in " + name()); };
    if (titled) {
        setContent(this, make<Button>("New session", press).named(named));
    } else {
        const Child plus = Row{make<Text>("+", TextStyle::mark).muted()}.alignCenter();
        setContent(this, make<Clickable>(plus, press).flat().fixedSize(24, 24).named(named).tip("New session", [name] {
            return QString("In " + name());
        }));
    }
    rigid();
}

} // namespace lumvane
