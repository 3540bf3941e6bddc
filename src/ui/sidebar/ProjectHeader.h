#pragma once

#include "ui/kit/Stack.h"

namespace lumvane {

class AgentRoster;
struct SessionNeeds;
class ProjectUsageStore;
struct ProjectSessions;

// The first line of a project's group. It folds the group, opens the project's page and starts sessions in it.
class ProjectHeader : public View {
public:
    struct Content {
        QString path;
        QString name;
        bool open = false;
        qsizetype needingYou = 0; // counted only while the group is closed
        qsizetype working = 0;

        bool operator==(const Content&) const = default;
    };

    static Content contentOf(const ProjectSessions& project, const AgentRoster& runtime, bool open);

    // `project` must keep its path.
    ProjectHeader(const SessionNeeds& needs, const Value<Content>& project, const ProjectUsageStore& usage);
};

} // namespace lumvane
