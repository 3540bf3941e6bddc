#pragma once

#include <QHash>
#include <QStringList>

// Looks conversations up in the summaries that Antigravity's app, terminal program and editor keep.
namespace lumvane::AntigravityTitles {

struct Entry {
    QString title;
    bool isChild = false; // spawned by another conversation

    bool operator==(const Entry&) const = default;
};

using Entries = QHash<QString, Entry>;

// Holds only the ids that some database under `home` knows.
Entries of(const QStringList& ids, const QString& home);

} // namespace lumvane::AntigravityTitles
