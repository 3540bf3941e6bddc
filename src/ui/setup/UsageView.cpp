/*
 * Draws a band for each coding tool worth showing, with its plan, its limits and a note on how far
 * they can be relied on. The constructor hands closures to the widgets, which read the ToolsStore
 * when asked, so the page needs no state of its own. shownTools decides which bands there are and,
 * when it is empty, that a sentence takes their place. Opening the page also starts a new reading
 * of the usage.
 */
#include "ui/setup/UsageView.h"

#include "app/tools/ToolsStore.h"
#include "base/Format.h"
#include "base/Lists.h"
#include "core/usage/ToolUsage.h"
#include "ui/kit/Kit.h"
#include "ui/setup/LimitRow.h"
#include "ui/setup/UsageWords.h"

namespace lumvane {
namespace {

QList<CodingAgent> shownTools(const ToolsStore& tools)
{
    const QList<CodingAgent> found = tools.found();
    // Filtering all() keeps its order, whatever the order of found(). A tool that has usage stays
    // listed even when it is no longer found.
    return Lists::filtered(CodingAgent::all(), [&](const CodingAgent& tool) {
        return tools.usage().contains(tool.id) || found.contains(tool);
    });
}

QString emptyText(const ToolsStore& tools)
{
    if (!shownTools(tools).isEmpty())
        return {};
    // An empty list proves nothing until the tools have been checked and no usage check is
    // running, so the second sentence waits for both.
    return !tools.checked() || tools.checkingUsage() ? "Checking your plans" : "No coding tools on this computer yet.";
}

QString note(const ToolsStore& tools, const CodingAgent& tool)
{
    if (!ToolUsage::tools.contains(tool.id))
        return tool.title + " doesn't share its usage with Lumvane.";
    const QList<UsageLimit> limits = tools.usage().value(tool.id);
    // Without a failed reading, missing limits mean that the answer is still to come. With limits
    // there, the empty text makes line() hide the note.
    if (!tools.usageUnread().contains(tool.id))
        return limits.isEmpty() ? "Checking" : "";
    if (limits.isEmpty())
        return "Couldn't read usage. " + tool.title + " may be signed out, or using an API key instead of a plan.";
    // Limits from an earlier reading stay on show after a failed one. The list can't be empty
    // here, so first() is valid.
    return "Couldn't read usage just now. This is from " + UsageWords::time(limits.first().at) + u'.';
}

Child line(const Value<QString>& text, TextStyle style)
{
    return Row{make<Text>(text, style)}.minHeight(Height::lone).visibleWhen([text] { return !text().isEmpty(); });
}

Child band(const ToolsStore& tools, const CodingAgent& tool)
{
    const QString id = tool.id;
    const auto row = [id, &tools](Live<UsageLimit> limit) -> Child {
        // Measured inside the closure, so each call takes the limit's present value together with
        // its history.
        return make<LimitRow>(limit,
                              [=, &tools] { return BurnRate::measure(*limit, tools.usageHistory().of(id, *limit)); });
    };
    const Stack rows =
        Column{
            line([id, &tools] { return tools.plans().value(id); }, TextStyle::strong),
            make<KeyedList<UsageLimit>>([id, &tools] { return tools.usage().value(id); }, &UsageLimit::name, row),
            line([tool, &tools] { return note(tools, tool); }, TextStyle::detail),
        }
            .spacing(0);
    return make<Band>(tool.title, rows);
}

} // namespace

UsageView::UsageView(ToolsStore& tools)
{
    title("Usage", [&tools] { return tools.usageAt() ? "Checked at " + Format::time(*tools.usageAt()) : QString(); });
    actions({make<HeaderButton>([&tools] { return tools.checkingUsage() ? "Checking" : "Refresh"; }, HeaderIcon::again,
                                [&tools] { launch(tools.refreshUsage()); })
                 .enabledWhen([&tools] { return !tools.checkingUsage(); })});
    body(readingColumn(Column{
        make<Text>([&tools] { return emptyText(tools); }).muted(),
        make<KeyedList<CodingAgent>>([&tools] { return shownTools(tools); }, &CodingAgent::id,
                                     [&tools](Live<CodingAgent> tool) { return band(tools, *tool); }),
    }));

    // The tools are looked for only if that hasn't been done yet, the usage each time the page is
    // built.
    if (!tools.checked())
        launch(tools.refresh());
    launch(tools.refreshUsage());
}

} // namespace lumvane
