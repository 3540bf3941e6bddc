#pragma once

#include "ui/sidebar/SessionRow.h"

namespace lumvane {

struct SessionNeeds;
struct RuntimeTerminal;

// The row of a terminal of the runtime.
class LocalAgentRow : public SessionRow {
public:
    LocalAgentRow(const SessionNeeds& needs, const Value<RuntimeTerminal>& terminal, const Value<int>& depth,
                  int inset);
};

} // namespace lumvane
