/*
 * Fills a popover with cards for the coding tools and examines them again as it opens. Tools that
 * are ready start a session in the folder, and those without a command line lead to the tools
 * page. With neither, a button or a spinner stands in, depending on whether the examination is
 * complete. When the refresh ends, a sole ready tool may be started without a press.
 */
#include "ui/sidebar/ToolPicker.h"

#include "app/roles/Navigation.h"
#include "app/roles/SessionStarter.h"
#include "app/roles/UserActions.h"
#include "app/tools/ToolsStore.h"
#include "core/agents/RuntimeStore.h"
#include "ui/art/KinnTile.h"
#include "ui/kit/Kit.h"
#include "ui/sidebar/SessionNeeds.h"

namespace lumvane {
namespace {

// Compares counts only: a tool counts as examined once it has a state, whatever that state says.
bool allExamined(const ToolsStore& tools)
{
    return tools.states().size() == CodingAgent::all().size();
}

// The note decides the look: without one the tile is at full strength, with one at half. It also
// goes before the title in the name, as in "Install" and then the tool's title; trimming drops the
// space left by an empty note.
class ToolChoice : public Clickable {
public:
    ToolChoice(const CodingAgent& tool, const QString& note, Action action)
        : Clickable(std::move(action))
    {
        Column{
            make<KinnTile>(tool.id, 57).opacity(note.isEmpty() ? 1.0 : 0.5),
            make<Text>(tool.title, TextStyle::compact).medium().lines(1),
            make<Text>(note, TextStyle::caption),
        }
            .alignCenter()
            .attachTo(this);
        hoverFill(Theme::selection)
            .padding(0, Space::rows)
            .fixedWidth(92)
            .named(QString(note + u' ' + tool.title).trimmed());
    }
};

} // namespace

ToolPicker::ToolPicker(const SessionNeeds& needs, const QString& folder)
    : m_needs(needs)
    , m_folder(folder)
{
    ToolsStore& tools = needs.tools;
    const Action setUp = dismissing([needs] { needs.navigation.setMode(Navigation::Mode::tools); });
    // These cards wait for the runtime to be ready, since a press starts a session. The install
    // cards below need no such check, as they only change the page.
    const auto usable = [this, needs](Live<CodingAgent> tool) -> Child {
        return make<ToolChoice>(*tool, QString(), starting(*tool)).enabledWhen([needs] {
            return needs.runtime.phase() == RuntimeStore::Phase::ready;
        });
    };
    const auto installable = [setUp](Live<CodingAgent> tool) -> Child {
        return make<ToolChoice>(*tool, "Install", setUp)
            .help(QString("Install " + tool->title + "'s command line to start sessions with it"));
    };
    // Shared by the button and the spinner below, which differ only in allExamined, so at most one
    // of them shows.
    const auto noChoice = [&tools] { return tools.ready().isEmpty() && tools.needsCommandLine().isEmpty(); };

    setBody(Row{
        make<KeyedList<CodingAgent>>([&tools] { return tools.ready(); }, &CodingAgent::id, usable)
            .horizontal()
            .spacing(Space::beside),
        make<KeyedList<CodingAgent>>([&tools] { return tools.needsCommandLine(); }, &CodingAgent::id, installable)
            .horizontal()
            .spacing(Space::beside),
        Row{make<Button>("Set up a coding tool", setUp)}.padding(Space::items).visibleWhen([=, &tools] {
            return noChoice() && allExamined(tools);
        }),
        Row{make<Spinner>(16).named("Looking for coding tools")}.padding(Space::columns).visibleWhen([=, &tools] {
            return noChoice() && !allExamined(tools);
        }),
    }
                .spacing(Space::beside)
                .padding(Space::items));

    // firstCheck is fixed when the callback is made, because the states may be complete by the
    // time it runs. Once all tools have been examined, a later opening therefore shows the card
    // and starts nothing by itself. The picker must also still be visible, so that closing it
    // during the check does not lead to a session.
    m_scope.run(tools.refresh(), [this, &tools, firstCheck = !allExamined(tools)] {
        if (const auto tool = onlyChoice(tools); tool && firstCheck && isVisible())
            starting (*tool)();
    });
}

// One ready tool and none to install gives that tool. One ready and one to install gives nothing,
// as do two ready ones, since the user then has a choice.
std::optional<CodingAgent> ToolPicker::onlyChoice(const ToolsStore& tools)
{
    const QList<CodingAgent> ready = tools.ready();
    return ready.size() == 1 && tools.needsCommandLine().isEmpty() ? std::optional(ready.first()) : std::nullopt;
}

Action ToolPicker::starting(const CodingAgent& tool)
{
    // The tool is copied into the action, but the folder and the starter are read through this, so
    // the action must not outlive the picker.
    return dismissing([this, tool] { m_needs.starter.start(tool, m_folder); });
}

} // namespace lumvane
