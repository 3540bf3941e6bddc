/*
 * Tells how long ago a date was in its largest whole unit, up to days.
 */
#include "core/cloud/ShortAgo.h"

#include <chrono>

namespace lumvane::cloud {

QString shortAgo(const QDateTime& date, const QDateTime& now)
{
    using namespace std::chrono;
    const milliseconds age(date.msecsTo(now));
    // A date in the future has a negative age and lands here too.
    if (age < 1min)
        return "just now";
    if (age < 1h)
        return QString::number(age / 1min) + " min ago";
    // Whole units only: 119 minutes read "1 h ago".
    if (age < 24h)
        return QString::number(age / 1h) + " h ago";
    return QString::number(age / 24h) + " d ago";
}

} // namespace lumvane::cloud
