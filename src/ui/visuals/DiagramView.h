#pragma once

#include "ui/conversation/ConversationEnvironment.h"
#include "ui/kit/Stack.h"

namespace lumvane {

// A Mermaid diagram, or its source when it cannot be drawn.
class DiagramView : public View {
public:
    DiagramView(const Value<QString>& source, const ConversationEnvironment& environment);
};

} // namespace lumvane
