#pragma once

#include "ui/kit/Stack.h"

namespace lumvane {

struct SessionAndWorkspaceNeeds;

// A row for each pin, showing whatever its key names at the moment.
class PinnedRows : public View {
public:
    explicit PinnedRows(const SessionAndWorkspaceNeeds& needs);
};

} // namespace lumvane
