/*
 * Picks the view for a tool's tile from the configuration: a SpriteView when there is a site URL,
 * else a KinnTile.
 */
#include "ui/art/ToolFigure.h"

#include "core/cloud/Config.h"
#include "core/setup/CodingAgent.h"
#include "ui/art/KinnTile.h"
#include "ui/art/SpriteView.h"
#include "ui/kit/Kit.h"

namespace lumvane::ToolFigure {
namespace {

std::optional<QString> siteSeed(const CodingAgent& agent)
{
    if (cloud::Config::siteURL().isEmpty())
        return std::nullopt;
    return "connect-" + agent.id;
}

} // namespace

Child tile(const CodingAgent& agent, double side)
{
    // Decided once, as the tile is built; a tile that already exists doesn't change its kind.
    if (const auto seed = siteSeed(agent))
        return make<SpriteView>(*seed, agent.runtime, side);
    return make<KinnTile>(agent.id, side);
}

} // namespace lumvane::ToolFigure
