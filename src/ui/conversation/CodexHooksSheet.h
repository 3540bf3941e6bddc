#pragma once

#include "base/TaskScope.h"
#include "ui/kit/Sheet.h"

namespace lumvane {

class AppModel;

// Lists our hooks that Codex doesn't trust yet, and approves them all.
class CodexHooksSheet : public Sheet {
public:
    explicit CodexHooksSheet(AppModel& model);

private:
    void approve(AppModel& model);

    Live<bool> m_working;
    TaskScope m_scope;
};

} // namespace lumvane
