#pragma once

#include "ui/kit/Stack.h"
#include "ui/visuals/ConversationEnvironment.h"

namespace lumvane {

// A Mermaid diagram, or its source when it cannot be drawn.
class DiagramView : public View {
public:
    DiagramView(const Value<QString>& source, const ConversationEnvironment& environment);
};

} // namespace lumvane
