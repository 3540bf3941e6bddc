#pragma once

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
};

} // namespace lumvane
