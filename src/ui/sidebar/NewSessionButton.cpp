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
    const auto press = [this, needs, path] {
        if (const auto tool = ToolPicker::onlyChoice(needs.tools)) {
            needs.starter.start(*tool, path());
            launch(needs.tools.refresh());
        } else {
            make<ToolPicker>(needs, path()).open(this);
        }
    };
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
