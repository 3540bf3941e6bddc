#pragma once

#include "base/TaskScope.h"
#include "core/history/FoundProject.h"
#include "ui/kit/Stack.h"

namespace lumvane {

class ToolsStore;

// Looks for projects in the coding tools' history when asked to, and lets the user choose among them.
class ImportRows : public View {
public:
    using Projects = QList<FoundProject>;

    // With an action there is an Import button, which runs it.
    ImportRows(ToolsStore& tools, const Live<Projects>& chosen, Action action = {});

    // "1 project", "3 projects": the number and the noun, with an s unless the number is 1.
    static QString count(qsizetype number, const QString& noun);
    // "3 projects and 12 sessions"
    static QString summary(const Projects& projects);

private:
    Child offer();
    Child choice(const Projects& found);
    Child review(const Projects& found, const FoundProject& project);
    void scan();

    ToolsStore& m_tools;
    Live<Projects> m_chosen;
    Action m_action;
    Live<std::optional<Projects>> m_found;
    Live<bool> m_scanning;
    TaskScope m_scope;
};

} // namespace lumvane
