#pragma once

#include "ui/kit/Stack.h"
#include "ui/org/ProjectBranch.h"

namespace lumvane {

// A coding tool's figure and title, above a word on its sessions.
class ToolCard : public View {
public:
    ToolCard(const QString& tool, const Value<ProjectBranch::State>& state, const Value<bool>& chosen = false);
};

} // namespace lumvane
