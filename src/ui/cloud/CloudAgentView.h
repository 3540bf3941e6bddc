#pragma once

#include "app/cloud/ChatFeed.h"
#include "core/cloud/AgentDiagnosis.h"
#include "ui/kit/Page.h"

namespace lumvane {

struct CloudNeeds;
class UserActions;

// The page of an agent of the hosted workspace: how it stands, and what it and the user said to each other.
class CloudAgentView : public Page {
public:
    CloudAgentView(const CloudNeeds& needs, const Live<cloud::CloudAgent>& agent);

private:
    void addActions();
    Child facts() const;

    cloud::CloudStore& m_cloud;
    UserActions& m_actions;
    Live<cloud::CloudAgent> m_agent;
    ChatFeed m_feed;
    Live<std::optional<cloud::AgentDiagnosis>> m_diagnosis;
    Live<bool> m_checking;
    Live<bool> m_wakeSent;
};

} // namespace lumvane
