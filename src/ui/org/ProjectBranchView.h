#pragma once

#include "ui/kit/Stack.h"
#include "ui/org/ProjectBranch.h"

namespace lumvane {

class AppModel;

// A project's card, which fans out into one row for each coding tool with that tool's sessions.
class ProjectBranchView : public View {
public:
    ProjectBranchView(AppModel& model, const Live<ProjectBranch>& branch, bool onThisMac, const Value<bool>& narrow,
                      const Value<bool>& last);

private:
    Child projectCard(bool onThisMac);
    Child toolRow(const Live<ToolSessions>& group);
    // Keeps the card as wide as the page allows.
    View& sized(View& card, int roomyWidth);

    AppModel& m_model;
    Live<ProjectBranch> m_branch;
    Value<bool> m_narrow;
};

} // namespace lumvane
