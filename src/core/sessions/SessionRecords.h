#pragma once

#include "core/sessions/ClaudeSession.h"

#include <QList>

#include <functional>

class QJsonValue;

// What the readers of the agents' session lists have in common.
namespace lumvane::SessionRecords {

using Liveness = std::function<bool(qint32 pid)>;

// Nothing for a number that can be no process id, so that it never wraps around to another process's.
std::optional<qint32> pid(const QJsonValue& value);

// A process that began after the session's record was written has only inherited its id.
bool pidWasReused(const ClaudeSession& session);

// Whether a turn last heard of at this time has been abandoned.
bool isStale(const QDateTime& lastActivity);

// By start time; the undated come last, and equals keep their order.
QList<ClaudeSession> newestFirst(QList<ClaudeSession> sessions);

} // namespace lumvane::SessionRecords
