#pragma once

#include "base/Json.h"

namespace lumvane {

// The user's rules for when the computer must not fall asleep.
struct KeepAwakePolicy {
    enum class Mode { off, whileTakingSessions, whileAgentsWork, always };

    struct State {
        QDateTime now;
        bool onPower = true;
        std::optional<int> battery = {};
        bool takingSessions = false;
        bool agentsWorking = false;

        bool operator==(const State&) const = default;
    };

    struct Decision {
        bool system = false;
        bool display = false;
        bool lid = false;
        QString reason = "Sleeps as usual";

        bool operator==(const Decision&) const = default;
    };

    static constexpr int lidMinBattery = 20;

    Mode mode = Mode::whileTakingSessions;
    std::optional<QDateTime> until = {}; // overrides every mode
    bool keepDisplayOn = false;
    bool onlyOnPower = false;
    int minBattery = 20; // percent; 0 for no floor
    bool lidClosed = false;

    // From and to the preferences, so main thread only. What doesn't read gives the defaults.
    static KeepAwakePolicy load();
    void save() const;

    Decision evaluate(const State& state) const;

    LUMVANE_RECORD(KeepAwakePolicy, mode, until, keepDisplayOn, onlyOnPower, minBattery, lidClosed)
};

LUMVANE_ENUM(KeepAwakePolicy::Mode, off, whileTakingSessions, whileAgentsWork, always)

} // namespace lumvane
