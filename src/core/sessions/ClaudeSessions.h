#pragma once

#include "core/sessions/AntigravityTitles.h"
#include "core/sessions/RecordFiles.h"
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

// Codex names a resumed session to its hooks only at its first turn. Until then its process `pid`, in the terminal that
// resumed it, stands for it in the registry, as the hooks write it (they take the record over at that turn), so that
// the window and the other agents find it. The record of a live process stays; a session keeps when it started.
void registerResumedCodex(const QString& sessionID, qint64 pid, const std::optional<QString>& cwd);

// Of the texts that are only shown (name, status, entrypoint), a head of `mostShown` characters and "…".
std::optional<ClaudeSession> parse(const QByteArray& record);
inline constexpr qsizetype mostShown = 1000;

// Each reads the files that `records` holds as they were no more.
QList<ClaudeSession> running(const QString& folder, const SessionRecords::Liveness& isAlive = Processes::isAlive);
QList<ClaudeSession> running(const QString& folder, RecordFiles& records,
                             const SessionRecords::Liveness& isAlive = Processes::isAlive);
// Antigravity's own summaries under ~/.gemini.
AntigravityTitles::Entries antigravityTitles(const QStringList& ids);
QList<ClaudeSession> antigravity(const QString& folder, const TitleLookup& titles = antigravityTitles,
                                 const SessionRecords::Liveness& isAlive = Processes::isAlive);
QList<ClaudeSession> antigravity(const QString& folder, RecordFiles& records,
                                 const TitleLookup& titles = antigravityTitles,
                                 const SessionRecords::Liveness& isAlive = Processes::isAlive);

// Codex's names of its threads, from the index's last bytes or from lines of it; a later line names a thread anew.
Titles codexTitles(const QString& index, qint64 lastBytes);
Titles codexTitles(const QByteArray& lines);

// The sessions of every tool, newest first. It may wait for a locked database, so call it through background().
QList<ClaudeSession> all(const Titles& codexTitles);
QList<ClaudeSession> all(const Titles& codexTitles, RecordFiles& records);

} // namespace lumvane::ClaudeSessions
