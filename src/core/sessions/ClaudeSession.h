#pragma once

#include "base/RecordHash.h"
#include "base/Word.h"

namespace lumvane {

// A session of any coding agent that was started outside Lumvane.
struct ClaudeSession {
    enum class Activity { working, needsYou, idle };
    // In the agents' words, which they may add to.
    enum class Status { busy, shell, waiting, idle };

    qint32 pid = 0;
    QString sessionID;
    std::optional<QString> name;
    std::optional<QString> cwd;
    std::optional<Word<Status>> status;
    std::optional<QString> entrypoint;
    std::optional<QDateTime> startedAt;
    std::optional<QDateTime> statusSince;
    QString tool = QStringLiteral("claude");
    std::optional<QString> transcript;
    std::optional<QString> hostID;

    QString id() const { return sessionID; }
    QString shortID() const;

    // Its tool has no hooks: the only way in is its terminal.
    bool takesTypingOnly() const;

    QString toolName() const;
    QString displayName() const;
    Activity activity() const;
    QString statusWord() const;
    QString whereLabel() const;

    bool operator==(const ClaudeSession&) const = default;
    friend size_t qHash(const ClaudeSession& session, size_t seed = 0)
    {
        return RecordHash::of(std::tie(session.pid, session.sessionID, session.name, session.cwd, session.status,
                                       session.entrypoint, session.startedAt, session.statusSince, session.tool,
                                       session.transcript, session.hostID),
                              seed);
    }
};

LUMVANE_ENUM(ClaudeSession::Status, busy, shell, waiting, idle)

} // namespace lumvane
