/*
 * Gives a found project its display name and judges whether to suggest it.
 */
#include "core/history/FoundProject.h"

#include "base/Dates.h"
#include "base/Paths.h"

namespace lumvane {

QString FoundProject::name() const
{
    return Paths::lastComponent(path);
}

bool FoundProject::suggested(const QDateTime& now) const
{
    constexpr int fewestConversations = 3;
    constexpr double recentSeconds = 30 * 24 * 60 * 60;
    // Three conversations are enough, but a last use exactly 30 days ago is too old.
    return isRepository && conversations >= fewestConversations && Dates::secondsBetween(lastUsed, now) < recentSeconds;
}

} // namespace lumvane
