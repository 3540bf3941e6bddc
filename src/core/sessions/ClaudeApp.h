#pragma once

#include <QHash>
#include <QSet>
#include <QUrl>

#include <optional>

// The Claude desktop app knows the Claude Code sessions that run in it under ids of its own.
namespace lumvane::ClaudeApp {

QString sessionsDirectory();

std::optional<QString> appSessionID(const QString& claudeCodeID, const QString& folder);

// For those of `ids` that are side chats, the app session that each was spawned from.
QHash<QString, QString> sideChatParents(const QSet<QString>& ids, const QString& folder);

// Opens the session in the app.
std::optional<QUrl> link(const QString& appSessionID);

} // namespace lumvane::ClaudeApp
