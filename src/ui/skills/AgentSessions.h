#pragma once

#include "app/sessions/LocalSessionStore.h"
#include "base/Lists.h"

namespace lumvane {

// The open sessions of one coding agent. Its getters can be watched.
struct AgentSessions {
    const LocalSessionStore& local;
    QString tool;

    QList<ClaudeSession> all() const
    {
        return Lists::filtered(local.sessions(), [this](const ClaudeSession& session) { return session.tool == tool; });
    }
    qsizetype open() const { return all().size(); }
    qsizetype working() const
    {
        return std::ranges::count(all(), ClaudeSession::Activity::working, &ClaudeSession::activity);
    }
};

} // namespace lumvane
