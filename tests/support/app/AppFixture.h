#pragma once

#include "app/AppModel.h"
#include "core/sessions/ClaudeSession.h"
#include "support/PrivateRuntime.h"

namespace lumvane::test {

// A started model, past its first run, whose runtime is real, private and ready.
class AppFixture : PrivateRuntime {
public:
    explicit AppFixture(RuntimeStore::Options options = quickOptions());
    ~AppFixture();

    // Starts a shell script in a new terminal and gives its address. In it, `report working` and
    // `report blocked:kind=question` tell the runtime its state, as an agent's hooks do.
    QString run(const QString& script, const QString& name = "script");

    // Registers an outside session of Claude Code or another tool, run by `pid` (this process for 0), and waits until
    // the model lists it with that status.
    ClaudeSession enrol(const QString& id, const QString& status, qint32 pid = 0, const QString& tool = "claude");

    [[nodiscard]] bool waitForPhase(const QString& address, const AgentPhase& wanted, Duration timeout = 20s);
    [[nodiscard]] bool waitForScreen(const QString& address, const QString& text, Duration timeout = 20s);

    AppModel model;
};

} // namespace lumvane::test
