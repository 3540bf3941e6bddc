#include "ui/setup/ToolsView.h"

#include "app/AppModel.h"
#include "app/LocalSessionStore.h"
#include "base/Format.h"
#include "core/setup/AgentPermissions.h"
#include "ui/kit/Kit.h"
#include "ui/setup/ImportRows.h"
#include "ui/setup/PermissionRows.h"
#include "ui/setup/ToolRows.h"

namespace lumvane {
namespace {

Child sessionsBand(ToolsStore& tools)
{
    const Live<ImportRows::Projects> chosen;
    return make<Band>("Sessions", make<ImportRows>(tools, chosen, [chosen, &tools] {
                          tools.importProjects(*chosen);
                          chosen.set({});
                      }));
}

Child messagesRow(AppModel& model)
{
    return make<BandRow>("Messages between sessions",
                         "Let your sessions message each other and you, and list them all here. Adds hooks to "
                             + Format::locale().createSeparatedList(Messages::toolNames()) + u'.',
                         make<Button>("Turn on", [&model] { model.attempt([&model] { model.local().connect(); }); }));
}

// Built anew when a tool comes or goes, so that it names the tools that are here.
Child messagesBand(AppModel& model)
{
    return make<Band>("Messages",
                      make<Switcher>([&model] { return model.tools().found(); },
                                     [&model](const auto&) { return messagesRow(model); }))
        .visibleWhen([&model] { return model.local().needsConnecting(); });
}

} // namespace

ToolsView::ToolsView(AppModel& model)
{
    Column bands{make<Band>("Tools", make<ToolRows>(model))};
    if (AgentPermissions::helper())
        bands.add(make<Band>("Computer use", make<PermissionRows>(model.runtime(), model.tools())));
    title("Coding tools");
    body(readingColumn(bands.add(sessionsBand(model.tools())).add(messagesBand(model)).spacing(0)));
}

} // namespace lumvane
