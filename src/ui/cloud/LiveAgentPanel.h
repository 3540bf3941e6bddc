#pragma once

#include "app/cloud/LiveAgentStore.h"
#include "ui/kit/Stack.h"

namespace lumvane {

class Button;

// The screen of an agent on a paired computer, and the controls that answer, message, stop and end it.
class LiveAgentPanel : public View {
public:
    LiveAgentPanel(cloud::CloudStore& cloud, const Uuid& machine, const Live<cloud::LiveAgent>& agent, Action onEnded);

private:
    Child screenArea();
    Child quickAnswers();
    Button& actionButton(const QString& title, Action action);

    LiveAgentStore m_store;
};

} // namespace lumvane
