#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace lumvane {

// A session of any coding agent that was started outside Lumvane.
struct ClaudeSession {
    enum class Activity { working, needsYou, idle };

    qint32 pid = 0;
    QString sessionID;
    std::optional<QString> name;
    std::optional<QString> cwd;
    std::optional<QString> status;
    std::optional<QString> entrypoint;
    std::optional<QDateTime> startedAt;
    std::optional<QDateTime> statusSince;
    QString tool = QStringLiteral("claude");
    std::optional<QString> transcript;
    std::optional<QString> hostID;

    QString id() const { return sessionID; }
    QString shortID() const;

    bool isCodex() const { return tool == u"codex"; }
    bool isAntigravity() const { return tool == u"agy"; }
    // Its tool has no hooks: the only way in is its terminal.
    bool takesTypingOnly() const;

    QString toolName() const;
    QString displayName() const;
    Activity activity() const;
    QString statusWord() const;
    QString whereLabel() const;

    bool operator==(const ClaudeSession&) const = default;
};

} // namespace lumvane
