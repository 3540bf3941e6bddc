/*
 * Holds the windows to choose from and turns one into a cut-off time and a text for an empty list.
 */
#include "ui/sidebar/RecentWindow.h"

#include "base/Lists.h"
#include "base/Settings.h"

namespace lumvane {

const QList<RecentWindow>& RecentWindow::all()
{
    static const QList<RecentWindow> windows{
        {0, "All sessions", "All"},
        {1, "Active in the last hour", "1h"},
        {24, "Active in the last day", "1d"},
        {168, "Active in the last 7 days", "7d"},
    };
    return windows;
}

RecentWindow RecentWindow::chosen()
{
    // Stored hours that match no window, say 5, give the first one, so the window without a limit
    // must stay first.
    return Lists::find(all(), &RecentWindow::hours, settings().sidebarRecent()).value_or(all().first());
}

std::optional<QDateTime> RecentWindow::since(const QDateTime& now) const
{
    return hours > 0 ? std::optional(now.addSecs(-hours * 3600)) : std::nullopt;
}

QString RecentWindow::emptyText() const
{
    return "No sessions " + title.toLower().remove("active ") + u'.';
}

} // namespace lumvane
