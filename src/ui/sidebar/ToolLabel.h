#pragma once

#include "ui/kit/Stack.h"

namespace lumvane {

// The heading above one coding tool's sessions.
class ToolLabel : public View {
public:
    ToolLabel(const QString& tool, int leading);
};

} // namespace lumvane
