#pragma once

#include "ui/sidebar/SessionRow.h"

namespace lumvane {

class AppModel;
struct RuntimeTerminal;

// The row of a terminal of the runtime.
class LocalAgentRow : public SessionRow {
public:
    LocalAgentRow(AppModel& model, const Value<RuntimeTerminal>& terminal, const Value<int>& depth, int inset);
};

} // namespace lumvane
