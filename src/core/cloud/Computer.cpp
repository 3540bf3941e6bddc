/*
 * Counts a computer's sessions by status and sums up its state in one line, counting afresh at
 * each call.
 */
#include "core/cloud/Computer.h"

#include "core/cloud/ShortAgo.h"

#include <algorithm>

namespace lumvane::cloud {

int Computer::running() const
{
    return int(std::ranges::count(sessions, Word(SessionRow::Status::running), &SessionRow::status));
}

int Computer::queued() const
{
    return int(std::ranges::count(sessions, Word(SessionRow::Status::queued), &SessionRow::status));
}

QString Computer::stateLine(const QDateTime& now) const
{
    // Load outranks presence: with two sessions running and one queued the line is "2 running, 1
    // waiting", whether or not the computer is online.
    QStringList load;
    if (running() > 0)
        load << QString::number(running()) + " running";
    if (queued() > 0)
        load << QString::number(queued()) + " waiting";
    if (!load.isEmpty())
        return load.join(", ");
    if (online)
        return "Online";
    if (!lastSeenAt)
        return "Hasn't run lumvane up yet";
    return "Last seen " + shortAgo(*lastSeenAt, now);
}

} // namespace lumvane::cloud
