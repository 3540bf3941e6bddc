/*
 * Adapts a terminal of the runtime to the general session row. contentOf() and helpOf() are called
 * through lambdas that read the terminal and depth afresh, so the row follows both values, and a
 * click selects the terminal as it is then. The context menu comes from AgentMenu.
 */
#include "ui/sidebar/LocalAgentRow.h"

#include "app/roles/Navigation.h"
#include "app/roles/UserActions.h"
#include "app/tools/ToolsStore.h"
#include "base/Names.h"
#include "base/Paths.h"
#include "core/agents/RuntimeStore.h"
#include "core/agents/StatusWord.h"
#include "core/link/TerminalLabels.h"
#include "ui/kit/StatusColor.h"
#include "ui/sidebar/AgentMenu.h"
#include "ui/sidebar/SessionNeeds.h"

namespace lumvane {
namespace {

QString otherTool(const AgentRoster& runtime, const RuntimeTerminal& terminal)
{
    // Empty when the terminal has no parent, when the roster doesn't know the parent, or when both
    // run the same tool. Only a child that differs from its parent needs its tool named.
    const auto parent = terminal.parent ? runtime.terminal(*terminal.parent) : std::nullopt;
    return parent && parent->tool() != terminal.tool() ? CodingAgent::titleOf(terminal.tool()) : QString();
}

SessionRow::Content contentOf(const SessionNeeds& needs, const RuntimeTerminal& terminal, int depth)
{
    const AgentPhase phase = needs.runtime.phase(terminal);
    // Idle and ended rows carry no status word; the help text still tells the phase.
    const bool quiet = phase == AgentPhase::idle || phase == AgentPhase::ended;
    // At depth 0 the detail stays empty even if the terminal has a parent. Fading goes by live(),
    // not by the phase.
    return {
        .title = needs.tools.title(terminal),
        .detail = depth > 0 ? otherTool(needs.runtime, terminal) : QString(),
        .status = quiet ? QString() : statusWord(phase, terminal),
        .color = statusColor(phase),
        .byLight = phase == AgentPhase::working,
        .when = terminal.created(),
        .selected = needs.navigation.shows(Selection::terminal(terminal.address)),
        .faded = !terminal.live(),
        .depth = depth,
    };
}

QString helpOf(const AgentRoster& runtime, const RuntimeTerminal& terminal)
{
    QStringList lines{statusWord(runtime.phase(terminal), terminal), Names::shown(terminal.tool()),
                      Names::shown(terminal.label(TerminalLabels::branch).value_or(QString())),
                      Paths::abbreviatingHome(terminal.cwd.value_or(QString()))};
    // Unknown parts are empty strings at this point. Dropping them avoids blank lines: a terminal
    // without a branch gets three lines, not four.
    lines.removeAll(QString());
    return lines.join(u'\n');
}

} // namespace

LocalAgentRow::LocalAgentRow(const SessionNeeds& needs, const Value<RuntimeTerminal>& terminal, const Value<int>& depth,
                             int inset)
    : SessionRow([=] { return contentOf(needs, terminal(), depth()); }, inset,
                 [=] { needs.navigation.select(terminal()); })
{
    help([=] { return helpOf(needs.runtime, terminal()); });
    contextMenu([=](Menu& menu) { AgentMenu::fill(menu, needs, terminal()); });
}

} // namespace lumvane
