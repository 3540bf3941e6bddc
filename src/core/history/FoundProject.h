#pragma once

#include "core/history/PastSession.h"

#include <QList>

namespace lumvane {

// A project folder in which agents have held conversations.
struct FoundProject {
    QString path;
    bool isRepository = false;
    int conversations = 0;
    QDateTime lastUsed;
    QList<PastSession> sessions; // Newest first.

    QString id() const { return path; }
    QString name() const;
    // Whether the project is used enough to be ticked for import.
    bool suggested(const QDateTime& now) const;

    bool operator==(const FoundProject&) const = default;
    friend size_t qHash(const FoundProject& project, size_t seed = 0)
    {
        return RecordHash::of(
            std::tie(project.path, project.isRepository, project.conversations, project.lastUsed, project.sessions),
            seed);
    }
};

} // namespace lumvane
