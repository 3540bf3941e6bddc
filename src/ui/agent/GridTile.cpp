/*
 * Builds one tile from a header row and a screen tail, and binds its texts and colours to
 * functions that read the terminal's phase anew. The status word, the light and the border all
 * draw on that one phase, so they agree. A click selects the terminal, and the context menu is
 * filled when it is asked for.
 */
#include "ui/agent/GridTile.h"

#include "app/roles/Navigation.h"
#include "app/tools/ToolsStore.h"
#include "base/Names.h"
#include "core/agents/RuntimeStore.h"
#include "core/agents/StatusWord.h"
#include "ui/agent/ScreenTail.h"
#include "ui/art/KinnTile.h"
#include "ui/kit/HalfRounded.h"
#include "ui/kit/StatusColor.h"
#include "ui/kit/StatusParts.h"
#include "ui/sidebar/AgentMenu.h"
#include "ui/sidebar/SessionNeeds.h"

namespace lumvane {

// The terminal is captured as a live value and read at the click, so the newest record is
// selected.
GridTile::GridTile(const SessionNeeds& needs, const Live<RuntimeTerminal>& terminal)
    : Clickable([=, &navigation = needs.navigation] { navigation.select(*terminal); })
{
    const auto phase = [=, &runtime = needs.runtime] { return runtime.phase(*terminal); };
    const auto color = [=] { return statusColor(phase()); };
    Column{
        Row{
            make<KinnTile>(terminal.of(&RuntimeTerminal::tool), 18),
            make<Text>([=, &tools = needs.tools] { return Names::shown(tools.title(*terminal)); }, TextStyle::compact)
                .semibold()
                .lines(1)
                .fillWidth(),
            make<Text>([=] { return statusWord(phase(), *terminal); }, TextStyle::caption)
                .color(color)
                .lines(1)
                .priority(),
            make<StatusLight>(color).pulsing([=] { return phase() == AgentPhase::working; }),
        }
            .spacing(Space::parts)
            .padding(Space::items, Space::parts)
            .fillColor(Theme::panel)
            .shape(HalfRounded{Qt::TopEdge}),
        make<ScreenTail>(needs.runtime, terminal->address)
            .padding(Space::items)
            .fillColor(Theme::terminal)
            .shape(HalfRounded{Qt::BottomEdge}),
    }
        .spacing(0)
        .attachTo(this);
    // The hairline of padding keeps the filled header and tail off the card's border. That border
    // takes the status colour only while the phase needs the user; the light shows it in every
    // phase.
    padding(Space::hairline).card(Theme::well, [=] { return phase().needsYou() ? color() : Theme::line; });
    // This copies the needs, as the constructor's reference may not last until the menu opens.
    contextMenu([=](Menu& menu) { AgentMenu::fill(menu, needs, *terminal); });
}

} // namespace lumvane
