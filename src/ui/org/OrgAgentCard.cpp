/*
 * Shows one agent as a card with its sprite, name, level, role and status, and opens the agent's
 * page on a click. Texts and colours are passed on as functions that read the agent when called,
 * not as values copied at construction.
 */
#include "ui/org/OrgAgentCard.h"

#include "app/roles/Navigation.h"
#include "base/Lists.h"
#include "base/Names.h"
#include "base/Strings.h"
#include "core/agents/RuntimeStore.h"
#include "core/cloud/CloudStore.h"
#include "core/cloud/Config.h"
#include "core/cloud/Runtimes.h"
#include "ui/art/SpriteView.h"
#include "ui/kit/Kit.h"

namespace lumvane {
namespace {

using Agent = cloud::OrgChart::Agent;

// An alert turns light and text coral. When the agent is on, only the light turns green and the
// text stays muted; any other tone leaves both muted.
Child statusLine(const Value<Agent>& agent)
{
    const auto ink = [agent] { return agent().status().tone == Agent::Tone::alert ? Theme::coral : Theme::muted; };
    const auto light = [=] { return agent().status().tone == Agent::Tone::on ? Theme::grass : ink(); };
    return Row{make<StatusLight>(light, 6),
               make<Text>([agent] { return agent().status().text; }, TextStyle::caption).color(ink).lines(1)}
        .spacing(Space::tagParts);
}

// Says where the click goes: an agent that the store lists, another member's too, has its page here.
QString openHint(const cloud::CloudStore& store, const Uuid& id)
{
    // Affects the wording only: the click opens the same path whether or not the agent is listed.
    const bool known = Lists::find(store.agents(), &cloud::CloudAgent::id, id).has_value();
    return known ? "Click to open" : "Click to open on " + cloud::Config::siteName();
}

} // namespace

OrgAgentCard::OrgAgentCard(const Needs& needs, const Value<Agent>& agent, const Value<bool>& lead)
    : Clickable([needs, agent] { needs.navigation.open("/town/agents/" + agent().id.lower()); })
{
    const auto name = [agent] { return Names::shown(agent().displayName()); };
    const auto role = [agent] {
        // An agent without a role shows the label of its runtime instead.
        return Strings::nonEmpty(agent().role).value_or(cloud::Runtimes::label(agent().runtime));
    };
    // A missing level counts as 1.
    const auto level = [agent] { return "LV " + QString::number(agent().level.value_or(1)); };
    Row{
        make<SpriteView>([agent] { return agent().spriteSeed; }, [agent] { return agent().runtime; }, 32),
        Column{
            Row{make<Text>(name).semibold().lines(1).fillWidth(), make<Text>(level, TextStyle::badge).muted().rigid()}
                .spacing(Space::parts),
            make<Text>(role, TextStyle::caption).lines(1),
            statusLine(agent),
        }
            .spacing(Space::tileLines),
    }
        .spacing(Space::rows)
        .alignTop()
        .attachTo(this);

    flat().padding(Space::rows).fixedWidth(cardWidth);
    // Hovering changes the fill and leading changes the border, so both can show at once.
    card([hovering = hovering()] { return *hovering ? Theme::raised : Theme::well; },
         [lead] { return lead() ? Theme::ink : Theme::line; });
    help([needs, agent] { return agent().status().text + '\n' + openHint(needs.cloud, agent().id); });
    named([=] { return QStringList{name(), role(), agent().status().text}.join(", "); });
}

} // namespace lumvane
