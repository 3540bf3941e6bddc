#pragma once

#include "core/agents/RuntimeStore.h"

namespace lumvane::test {

// Makes every RuntimeStore, an AppModel's too, find the runtime of this build. Its server listens in the sandbox, and
// is ended with all its terminals when this goes: declare it before the store.
class PrivateRuntime {
public:
    PrivateRuntime();
    ~PrivateRuntime();
    Q_DISABLE_COPY_MOVE(PrivateRuntime)

    static QString program();
    static RuntimeInstall::Archive archive();

    // Short intervals, and this process's environment in place of a login shell's.
    static RuntimeStore::Options quickOptions();
};

} // namespace lumvane::test
