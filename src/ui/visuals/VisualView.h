#pragma once

#include "ui/conversation/ConversationEnvironment.h"
#include "ui/kit/Stack.h"

namespace lumvane {

struct AgentVisual;

// What an agent showed in place of text: a widget, a chart, files or a published page.
class VisualView : public View {
public:
    VisualView(const AgentVisual& visual, const ConversationEnvironment& environment);
};

} // namespace lumvane
