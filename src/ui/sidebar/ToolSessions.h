#pragma once

#include "ui/sidebar/ListedSession.h"

#include <QSet>

namespace lumvane {

class AgentRoster;
struct ProjectSessions;

// The rows of one coding tool in one project: pinned terminals, the other live sessions newest first, then the past.
struct ToolSessions {
    QString tool;
    QList<ListedSession> sessions;

    // In the order of the tools' titles. Leaves out child terminals, the past sessions whose ids are `archived`, and
    // quiet sessions that were last active before `since`.
    static QList<ToolSessions> byTool(const ProjectSessions& project, const AgentRoster& runtime,
                                      const QSet<QString>& archived, const std::optional<QDateTime>& since = {});

    bool operator==(const ToolSessions&) const = default;
};

} // namespace lumvane
