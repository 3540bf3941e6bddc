#pragma once

#include "base/Dates.h"
#include "core/cloud/ComputerHealth.h"
#include "core/cloud/SessionRow.h"

namespace lumvane::cloud {

// A computer that is linked to the workspace and takes its machine sessions.
struct Computer {
    Uuid id;
    QString name;
    QStringList runtimes;
    std::optional<QDateTime> lastSeenAt;
    bool online = false;
    QList<SessionRow> sessions;
    std::optional<ComputerHealth> health;
    std::optional<QDateTime> healthAt;
    std::optional<bool> supervises;
    LUMVANE_RECORD(Computer, id, name, runtimes, lastSeenAt, online, sessions, health, healthAt, supervises)

    int running() const;
    int queued() const;
    QString stateLine(const QDateTime& now = Dates::now()) const;
};

} // namespace lumvane::cloud
