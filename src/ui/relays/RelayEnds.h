#pragma once

#include "app/relays/RelayDraft.h"
#include "core/hooks/RelayMap.h"

namespace lumvane {
class LocalSessionStore;
class ToolsStore;
} // namespace lumvane

// The two ends of a relay, each the person or a session: choosing them, and what is said of them.
namespace lumvane::RelayEnds {

// The person, when they are one of the ends, is always the sender.
RelayDraft between(const QString& from, const QString& to);
// The draft that reopens a conversation.
RelayDraft reading(const RelayMap::Link& link);

// A session of another tool in the same folder where there is one, else of another tool, else any other.
std::optional<ClaudeSession> defaultTarget(const QList<ClaudeSession>& sessions,
                                           const std::optional<ClaudeSession>& source);

// A session that has ended goes by the name that the log has for it.
QString name(const LocalSessionStore& local, const ToolsStore& tools, const QList<RelayMap::Link>& links,
             const QString& id);
// A session's title and tool, for menus.
QString menuTitle(const ToolsStore& tools, const ClaudeSession& session);

// When the target will see a message, and where its answer goes.
QString delivery(const LocalSessionStore& local, const ToolsStore& tools, const ClaudeSession& target,
                 const std::optional<ClaudeSession>& source);

} // namespace lumvane::RelayEnds
