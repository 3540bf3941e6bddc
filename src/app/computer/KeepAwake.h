#pragma once

#include "base/Dates.h"
#include "base/Poller.h"
#include "core/resources/KeepAwakePolicy.h"
#include "platform/Inhibitor.h"
#include "platform/PowerSource.h"

#include <QProperty>

namespace lumvane {

// Applies the user's keep-awake policy: holds off idle sleep, display sleep and the lid switch while it says so.
// Getters can be watched.
class KeepAwake {
public:
    using Decision = KeepAwakePolicy::Decision;

    KeepAwake();
    KeepAwake(Clock clock, std::function<PowerSource()> power);

    std::function<bool()> takingSessions = [] { return false; };
    std::function<bool()> agentsWorking = [] { return false; };

    void start();
    void stop();

    // Decides again now, as happens every 30 s.
    void tick();

    KeepAwakePolicy policy() const { return m_policy; }
    void setPolicy(const KeepAwakePolicy& policy);
    std::optional<QDateTime> timedUntil() const;
    Decision decision() const { return m_decision; }

    // Turns `lidClosed` on if the desktop lets us hold the lid switch, and otherwise says why in lidError().
    Task<> enableLid();
    std::optional<QString> lidError() const { return m_lidError; }
    bool lidHeldElsewhere() const { return m_lidHeldElsewhere; }

private:
    Task<> apply();
    Task<> lid(bool on);
    void releaseLid();

    Clock m_clock;
    std::function<PowerSource()> m_power;
    QProperty<KeepAwakePolicy> m_policy;
    QProperty<Decision> m_decision;
    QProperty<bool> m_lidHeldElsewhere;
    QProperty<std::optional<QString>> m_lidError;
    bool m_lidReady = true; // until the desktop refuses the lid switch
    Inhibitor m_system;
    Inhibitor m_display;
    Inhibitor m_lid;
    Poller m_poller;
    TaskScope m_scope;
};

} // namespace lumvane
