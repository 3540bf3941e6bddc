#pragma once

#include "base/TaskScope.h"
#include "ui/kit/Sheet.h"

namespace lumvane {

class LocalSessionStore;
class UserActions;

// Lists our hooks that Codex doesn't trust yet, and approves them all.
class CodexHooksSheet : public Sheet {
public:
    CodexHooksSheet(LocalSessionStore& local, UserActions& actions);

private:
    void approve(LocalSessionStore& local, UserActions& actions);

    Live<bool> m_working;
    TaskScope m_scope;
};

} // namespace lumvane
