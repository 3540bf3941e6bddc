#pragma once

#include "ui/kit/Stack.h"
#include "ui/org/ProjectBranch.h"
#include "ui/sidebar/SessionNeeds.h"

namespace lumvane {

// A project's card, which fans out into one row for each coding tool with that tool's sessions.
class ProjectBranchView : public View {
public:
    ProjectBranchView(const SessionNeeds& needs, const Live<ProjectBranch>& branch, bool onThisMac,
                      const Value<bool>& narrow, const Value<bool>& last);

private:
    Child projectCard(bool onThisMac);
    Child toolRow(const Live<ToolSessions>& group);
    // Keeps the card as wide as the page allows.
    View& sized(View& card, int roomyWidth);

    SessionNeeds m_needs;
    Live<ProjectBranch> m_branch;
    Value<bool> m_narrow;
};

} // namespace lumvane
