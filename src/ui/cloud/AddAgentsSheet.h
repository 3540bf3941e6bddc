#pragma once

#include "app/cloud/Joined.h"
#include "base/TaskScope.h"
#include "ui/cloud/JoinPanel.h"
#include "ui/kit/Sheet.h"

namespace lumvane {

// The catalog of the kinds of agent that can join the workspace, and then the steps of the one that was picked.
class AddAgentsSheet : public Sheet {
public:
    using Needs = JoinPanel::Needs;

    explicit AddAgentsSheet(const Needs& needs);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Child header();
    QString subtitle() const;
    Child content();
    Child catalog();
    Child section(const QString& title, cloud::ConnectApp::Group group);
    Child card(const cloud::ConnectApp& app);

    // The agent is created and started even when the sheet closes meanwhile.
    void add(const cloud::ConnectApp& app);

    Needs m_needs;
    Live<std::optional<QString>> m_adding; // the kind's id
    Live<std::optional<Joined>> m_joined;
    Live<std::optional<QString>> m_error;
    int m_left = 0; // workspaces left since the sheet opened; an add that outlives its own is not shown
    View* m_frame;
    TaskScope m_scope;
};

} // namespace lumvane
