#pragma once

#include "core/sessions/AntigravityTitles.h"
#include "core/sessions/SessionRecords.h"
#include "platform/Processes.h"

// Finds the live sessions that were started outside Lumvane. Whatever can't be read is left out.
namespace lumvane::ClaudeSessions {

using Titles = QHash<QString, QString>; // by Codex thread id
using TitleLookup = std::function<AntigravityTitles::Entries(const QStringList& ids)>;

// The registries: folders with one JSON file per session.
QString directory();
QString codexDirectory();
QString antigravityDirectory();

QString codexIndexURL();

std::optional<ClaudeSession> parse(const QByteArray& record);

QList<ClaudeSession> running(const QString& folder, const SessionRecords::Liveness& isAlive = Processes::isAlive);
// Antigravity's own summaries under ~/.gemini.
AntigravityTitles::Entries antigravityTitles(const QStringList& ids);
QList<ClaudeSession> antigravity(const QString& folder, const TitleLookup& titles = antigravityTitles,
                                 const SessionRecords::Liveness& isAlive = Processes::isAlive);

Titles codexTitles(const QString& index, qint64 lastBytes);

// The sessions of every tool, newest first. It may wait for a locked database, so call it through background().
QList<ClaudeSession> all(const Titles& codexTitles);

} // namespace lumvane::ClaudeSessions
