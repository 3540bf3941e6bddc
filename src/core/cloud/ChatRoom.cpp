/*
 * Chooses the name to tag an agent by in one walk over the handles, with the agent's label from
 * the room's own list.
 */
#include "core/cloud/ChatRoom.h"

#include "base/Lists.h"
#include "base/Strings.h"

namespace lumvane::cloud {

std::optional<QString> ChatRoom::handle(const Uuid& agent) const
{
    const auto listed = Lists::find(agents.value_or(QList<RoomAgent>()), &RoomAgent::id, agent);
    std::optional<QString> longest;
    for (const Handle& candidate : handles.value_or(QList<Handle>())) {
        if (candidate.type != "agent" || candidate.id != agent)
            continue;
        if (listed && Strings::equivalent(candidate.handle, listed->label))
            return candidate.handle;
        // Only a strictly longer one replaces it: of "ana", "anabel" and "anatol", "anabel" stays.
        if (!longest || Strings::count(candidate.handle) > Strings::count(*longest))
            longest = candidate.handle;
    }
    return longest;
}

} // namespace lumvane::cloud
