#pragma once

#include "base/TaskScope.h"
#include "ui/kit/Page.h"
#include "ui/org/OrgAgentCard.h"
#include "ui/org/OrgTree.h"
#include "ui/sidebar/SessionNeeds.h"

namespace lumvane {

// The Org chart page: every computer's projects, tools and sessions as a tree, and then the workspace's own chart.
class OrgChartView : public Page {
public:
    using Needs = SessionAndWorkspaceNeeds;

    explicit OrgChartView(const Needs& needs);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The tool that the tree is narrowed to, while that tool is listed.
    std::optional<QString> chosen() const;

    Child toolFilter();
    Child computer(const Live<OrgTree::Computer>& computer);
    Child workspace();

    Needs m_needs;
    Live<OrgTree> m_tree;
    Live<std::optional<QString>> m_only;
    Live<bool> m_narrow;
    TaskScope m_scope;
};

} // namespace lumvane
