#include "core/sessions/SessionRecords.h"

#include "base/Dates.h"
#include "base/Json.h"
#include "platform/Processes.h"

#include <algorithm>
#include <cmath>

namespace lumvane::SessionRecords {

std::optional<qint32> pid(const QJsonValue& value)
{
    const auto number = Json::number(value);
    if (!number || std::abs(*number) > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(*number);
}

bool pidWasReused(const ClaudeSession& session)
{
    // A resumed session keeps when it started, and its new process writes the record again as it goes: the record is
    // the process's own when either time comes after the process started.
    constexpr qint64 slackSeconds = 5;
    const auto recorded = std::max(session.startedAt, session.statusSince);
    return recorded && Processes::started(session.pid) > recorded->addSecs(slackSeconds);
}

bool isStale(const QDateTime& lastActivity)
{
    constexpr double longestSilence = 30 * 60;
    return Dates::secondsBetween(lastActivity, Dates::now()) > longestSilence;
}

QList<ClaudeSession> newestFirst(QList<ClaudeSession> sessions)
{
    std::stable_sort(sessions.begin(), sessions.end(), [](const ClaudeSession& left, const ClaudeSession& right) {
        return left.startedAt > right.startedAt;
    });
    return sessions;
}

} // namespace lumvane::SessionRecords
