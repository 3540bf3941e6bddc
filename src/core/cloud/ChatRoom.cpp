#include "core/cloud/ChatRoom.h"

#include "base/Lists.h"
#include "base/Strings.h"

namespace lumvane::cloud {

std::optional<QString> ChatRoom::handle(const Uuid& agent) const
{
    constexpr auto canonical = QString::NormalizationForm_C;
    const auto listed = Lists::find(agents.value_or(QList<RoomAgent>()), &RoomAgent::id, agent);
    std::optional<QString> longest;
    for (const Handle& candidate : handles.value_or(QList<Handle>())) {
        if (candidate.type != "agent" || candidate.id != agent)
            continue;
        if (listed && candidate.handle.normalized(canonical) == listed->label.normalized(canonical))
            return candidate.handle;
        if (!longest || Strings::count(candidate.handle) > Strings::count(*longest))
            longest = candidate.handle;
    }
    return longest;
}

} // namespace lumvane::cloud
