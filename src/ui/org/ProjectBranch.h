#pragma once

#include "core/history/ProjectSessions.h"
#include "ui/kit/Color.h"
#include "ui/sidebar/ToolSessions.h"

namespace lumvane {

// One project of the org chart, with its sessions by coding tool.
struct ProjectBranch {
    // The most pressing thing to say of a tool's sessions. It has a colour while they work or need the user.
    struct State {
        QString text;
        std::optional<Color> color = {};

        bool operator==(const State&) const = default;
    };

    ProjectSessions project;
    QList<ToolSessions> tools;

    QString id() const { return project.path; }
    qsizetype sessions() const;
    State state(const QString& tool, const AgentRoster& runtime) const;

    bool operator==(const ProjectBranch&) const = default;
};

} // namespace lumvane
