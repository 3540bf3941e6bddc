#pragma once

#include <QDateTime>

#include <optional>

namespace lumvane {

// How far back the sidebar lists quiet sessions.
struct RecentWindow {
    int hours; // 0 for no limit
    QString title;
    QString shortLabel;

    static const QList<RecentWindow>& all();
    // The one in the preferences.
    static RecentWindow chosen();

    std::optional<QDateTime> since(const QDateTime& now) const;
    QString emptyText() const;
};

} // namespace lumvane
