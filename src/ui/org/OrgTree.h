#pragma once

#include "ui/org/ProjectBranch.h"

namespace lumvane {

class RuntimeStore;
class ToolsStore;

// The user's coding work as the org chart draws it: computers, their projects, and the tools at work in those.
struct OrgTree {
    struct Computer {
        std::optional<QString> machine; // none for this one
        QList<ProjectBranch> branches;

        QString id() const { return machine ? '/' + *machine : QString(); }
        bool operator==(const Computer&) const = default;
    };

    static OrgTree current(const RuntimeStore& runtime, const ToolsStore& tools,
                           const QList<ProjectSessions>& projects);

    // The computers with that tool's sessions alone, or with all when none is given.
    QList<Computer> only(const std::optional<QString>& tool) const;
    // "2 projects", or "No sessions".
    QString reach(const QString& tool) const;
    QString subtitle() const;

    QList<Computer> computers;
    QStringList tools; // those in use and those installed, by title

    bool operator==(const OrgTree&) const = default;
};

} // namespace lumvane
