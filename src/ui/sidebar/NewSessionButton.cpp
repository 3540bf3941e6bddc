#include "ui/sidebar/NewSessionButton.h"

#include "app/AppModel.h"
#include "app/ToolsStore.h"
#include "ui/kit/Kit.h"
#include "ui/sidebar/ToolPicker.h"

namespace lumvane {

NewSessionButton::NewSessionButton(AppModel& model, const Value<QString>& path, const Value<QString>& name, bool titled)
{
    const auto press = [this, &model, path] {
        if (const auto tool = ToolPicker::onlyChoice(model.tools())) {
            model.start(*tool, path());
            launch(model.tools().refresh());
        } else {
            make<ToolPicker>(model, path()).open(this);
        }
    };
    const auto named = [name] { return QString("New session in " + name()); };
    if (titled) {
        setContent(this, make<Button>("New session", press).named(named));
    } else {
        const Child plus = Row{make<Text>("+").pixel().fontSize(15).muted()}.alignCenter();
        setContent(this, make<Clickable>(plus, press).flat().fixedSize(24, 24).named(named).tip("New session", [name] {
            return QString("In " + name());
        }));
    }
    rigid();
}

} // namespace lumvane
