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
    Button& button = make<Button>("New session", press).named([name] { return QString("New session in " + name()); });
    if (!titled) {
        const Sprite plus{"..#..", "..#..", "#####", "..#..", "..#.."};
        button.borderless().iconOnly(Icon(plus, 2)).tint(Theme::muted).fixedSize(24, 24);
        button.tip("New session", [name] { return QString("In " + name()); });
    }
    setContent(this, button);
    rigid();
}

} // namespace lumvane
