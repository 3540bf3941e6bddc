/*
 * Builds a card of fixed height with a tool's figure, its title and a line on its sessions, which
 * follow the given state and chosen flag.
 */
#include "ui/org/ToolCard.h"

#include "core/setup/CodingAgent.h"
#include "ui/art/KinnTile.h"
#include "ui/kit/Kit.h"
#include "ui/org/Fork.h"

namespace lumvane {

ToolCard::ToolCard(const QString& tool, const Value<ProjectBranch::State>& state, const Value<bool>& chosen)
{
    // A state without a colour gets muted text and no light, so "Not running" and "3 open" stay
    // quiet beside work or a question.
    const auto color = [state] { return state().color.value_or(Theme::muted); };
    const auto detail =
        Row{
            make<StatusLight>(color, 6).visibleWhen([state] { return state().color.has_value(); }),
            make<Text>([state] { return state().text; }, TextStyle::caption).color(color).lines(1),
        }
            .spacing(Space::tagParts);
    Row{make<KinnTile>(tool, 38),
        Column{make<Text>(CodingAgent::titleOf(tool)).semibold().lines(1), detail}.spacing(Space::stacked)}
        .spacing(Space::rows)
        .attachTo(this);
    padding(Space::items, 0).minWidth(150).fixedHeight(Fork::cardHeight).oneElement();
    // Being chosen changes both fill and border.
    card([chosen] { return chosen() ? Theme::raised : Theme::well; },
         [chosen] { return chosen() ? Theme::ink : Theme::line; });
}

} // namespace lumvane
