#pragma once

#include "base/Json.h"

namespace lumvane::cloud {

// An agent of a workspace, with its check-in health and what it is doing.
struct CloudAgent {
    Uuid id;
    QString name;
    QString runtime;
    QString spriteSeed;
    bool mine = false;
    QString health;
    QString activity;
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
    bool paused() const { return health == "paused"; }
    bool hosted() const { return hostedRuntimes().contains(runtime); }
    bool needsYou() const { return !paused() && (activity == "waiting_for_owner" || activity == "blocked"); }
    bool working() const { return !paused() && (activity == "working" || activity == "thinking"); }

    QString stateLabel() const;
    QString healthLabel() const;
    QString runtimeLabel() const;
};

} // namespace lumvane::cloud
