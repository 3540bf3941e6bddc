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

// Whether a turn last heard of at this time has been abandoned.
bool isStale(const QDateTime& lastActivity);

// By start time; the undated come last, and equals keep their order.
QList<ClaudeSession> newestFirst(QList<ClaudeSession> sessions);

} // namespace lumvane::SessionRecords
