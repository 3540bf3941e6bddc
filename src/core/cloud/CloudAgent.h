#pragma once

#include "base/Word.h"

namespace lumvane::cloud {

// An agent of a workspace, with its check-in health and what it is doing.
struct CloudAgent {
    // In the backend's words, which it may add to.
    enum class Health { healthy, new_, late, silent, abandoned, paused, quarantined };
    enum class Activity { idle, asleep, waiting_for_owner, working, thinking, blocked };

    Uuid id;
    QString name;
    QString runtime;
    QString spriteSeed;
    bool mine = false;
    Word<Health> health;
    Word<Activity> activity;
    std::optional<QDateTime> lastSeenAt;
    std::optional<QString> doing;
    std::optional<QString> connection;
    std::optional<QString> goodAt;
    std::optional<QString> purpose;
    std::optional<QString> role;
    std::optional<bool> builder;
    std::optional<qint64> level;
    LUMVANE_RECORD(CloudAgent, id, name, runtime, spriteSeed, mine, health, activity, lastSeenAt, doing, connection,
                   goodAt, purpose, role, builder, level)

    static const QSet<QString>& hostedRuntimes();

    bool checkedIn() const { return lastSeenAt.has_value(); }
    bool paused() const { return health == Health::paused; }
    bool hosted() const { return hostedRuntimes().contains(runtime); }
    bool needsYou() const
    {
        return !paused() && (activity == Activity::waiting_for_owner || activity == Activity::blocked);
    }
    bool working() const { return !paused() && (activity == Activity::working || activity == Activity::thinking); }
    // Checked in, awake and doing nothing that its state names: what stateLabel() calls "Idle".
    bool idle() const;

    QString stateLabel() const;
    QString healthLabel() const;
    QString runtimeLabel() const;
};

LUMVANE_ENUM(CloudAgent::Health, healthy, new_, late, silent, abandoned, paused, quarantined)
LUMVANE_ENUM(CloudAgent::Activity, idle, asleep, waiting_for_owner, working, thinking, blocked)

} // namespace lumvane::cloud
