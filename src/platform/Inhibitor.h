#pragma once

#include "base/TaskScope.h"

#include <memory>

namespace lumvane {

// Keeps the computer or its display from sleeping. A hold ends with this object, and with the process however that
// ends; no child process inherits it. Main thread only.
class Inhibitor {
public:
    enum class Kind { idleSleep, displaySleep, lidSwitch };

    // The desktop shows `reason` to the user.
    Inhibitor(Kind kind, QString reason);

    // Asks the desktop, unless it is held already. Fails when the service is absent or refuses.
    Task<> hold();

    // Also cancels a hold() that is under way.
    void release();

    bool held() const { return bool(m_hold); }

private:
    Kind m_kind;
    QString m_reason;
    std::shared_ptr<void> m_hold;
    TaskScope m_scope;
};

} // namespace lumvane
