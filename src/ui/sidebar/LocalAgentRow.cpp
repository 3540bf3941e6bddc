#include "ui/sidebar/LocalAgentRow.h"

#include "app/AppModel.h"
#include "app/ToolsStore.h"
#include "base/Paths.h"
#include "core/agents/StatusWord.h"
#include "ui/kit/StatusColor.h"
#include "ui/sidebar/AgentMenu.h"

namespace lumvane {
namespace {

QString otherTool(const AgentRoster& runtime, const RuntimeTerminal& terminal)
{
    const auto parent = terminal.parent ? runtime.terminal(*terminal.parent) : std::nullopt;
    return parent && parent->tool() != terminal.tool() ? CodingAgent::titleOf(terminal.tool()) : QString();
}

SessionRow::Content contentOf(const AppModel& model, const RuntimeTerminal& terminal, int depth)
{
    const AgentPhase phase = model.runtime().phase(terminal);
    const bool quiet = phase == AgentPhase::idle || phase == AgentPhase::ended;
    return {
        .title = model.tools().title(terminal),
        .detail = depth > 0 ? otherTool(model.runtime(), terminal) : QString(),
        .status = quiet ? QString() : statusWord(phase, terminal),
        .color = statusColor(phase),
        .when = terminal.created(),
        .selected = model.shows(Selection::terminal(terminal.address)),
        .faded = !terminal.live(),
        .depth = depth,
    };
}

QString helpOf(const AgentRoster& runtime, const RuntimeTerminal& terminal)
{
    QStringList lines{statusWord(runtime.phase(terminal), terminal), terminal.tool(),
                      terminal.label("lumvane.branch").value_or(QString()),
                      Paths::abbreviatingHome(terminal.cwd.value_or(QString()))};
    lines.removeAll(QString());
    return lines.join(u'\n');
}

} // namespace

LocalAgentRow::LocalAgentRow(AppModel& model, const Value<RuntimeTerminal>& terminal, const Value<int>& depth,
                             int inset)
    : SessionRow([=, &model] { return contentOf(model, terminal(), depth()); }, inset,
                 [=, &model] { model.select(terminal()); })
{
    help([=, &model] { return helpOf(model.runtime(), terminal()); });
    contextMenu([=, &model](Menu& menu) { AgentMenu::fill(menu, model, terminal()); });
}

} // namespace lumvane
