#pragma once

#include "support/PrivateRuntime.h"

namespace lumvane::test {

// A private real runtime and a store that is ready on it. Set the environment that its terminals need beforehand.
//
//   RuntimeFixture runtime;
//   const QString address = runtime.run("echo hello; exec cat");
//   ASSERT_TRUE(runtime.waitForScreen(address, "hello"));
class RuntimeFixture : PrivateRuntime {
public:
    explicit RuntimeFixture(RuntimeStore::Options options = quickOptions());

    // Starts a shell script in a new terminal and gives its address.
    QString run(const QString& script, const QString& name = "script");

    AgentPhase phase(const QString& address) const { return store.phases().value(address, AgentPhase::ended); }
    [[nodiscard]] bool waitForPhase(const QString& address, const AgentPhase& wanted, Duration timeout = 20s) const;
    [[nodiscard]] bool waitForScreen(const QString& address, const QString& text, Duration timeout = 20s);

    RuntimeStore store;
    QStringList notices;
};

} // namespace lumvane::test
