#pragma once

#include "core/sessions/ClaudeSession.h"

#include <QStringList>

namespace lumvane {
class Database;
}

// opencode keeps no list of what runs, so its processes are matched with the sessions in its database.
namespace lumvane::OpenCodeSessions {

QString database();

// Newest process first.
QList<ClaudeSession> running(const QString& database);

// The project folder of an opencode command line that was run in `cwd`.
QString directory(const QStringList& arguments, const QString& cwd);

// Busy or idle.
ClaudeSession::Status status(Database& database, const QString& sessionID);

} // namespace lumvane::OpenCodeSessions
