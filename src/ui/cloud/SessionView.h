#pragma once

#include "app/cloud/CloudNeeds.h"
#include "app/cloud/CloudSessionStore.h"
#include "ui/kit/Page.h"

namespace lumvane {

// The page of a session on a paired computer: what was asked, what came of it, and the calls that wait for an answer.
class SessionView : public Page {
public:
    SessionView(const CloudNeeds& needs, const Uuid& id);

private:
    Child buttons(const CloudNeeds& needs, const Live<cloud::SessionDetail>& detail);
    Child overview(const Live<cloud::SessionDetail>& detail);
    Child toolCall(const Live<cloud::SessionDetail::ToolCall>& call);

    CloudSessionStore m_store;
};

} // namespace lumvane
