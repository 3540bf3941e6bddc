#pragma once

#include "ui/kit/Stack.h"
#include "ui/visuals/ConversationEnvironment.h"

namespace lumvane {

struct AgentVisual;

// What an agent showed in place of text: a widget, a chart, files or a published page.
class VisualView : public View {
public:
    VisualView(const AgentVisual& visual, const ConversationEnvironment& environment);
};

} // namespace lumvane
