#pragma once

#include "base/RecordHash.h"
#include "core/agents/NewAgent.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace lumvane {

// An ended conversation in an agent's history, which can be resumed.
struct PastSession {
    QString id;
    QString tool;
    QString title;
    QString folder;
    QDateTime lastUsed;
    std::optional<QString> file; // Set for Pi, which resumes by file.

    // The request that resumes it.
    NewAgent agent() const;

    bool operator==(const PastSession&) const = default;
    friend size_t qHash(const PastSession& session, size_t seed = 0)
    {
        return RecordHash::of(
            std::tie(session.id, session.tool, session.title, session.folder, session.lastUsed, session.file), seed);
    }
};

} // namespace lumvane
