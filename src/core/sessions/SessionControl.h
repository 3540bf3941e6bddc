#pragma once

#include "base/Task.h"
#include "core/agents/NewAgent.h"
#include "core/sessions/ClaudeSession.h"

#include <QHash>

// Acts on the process of an outside session. To move one into Lumvane, await end() and then start resumed().
namespace lumvane::SessionControl {

bool ownsTerminal(const ClaudeSession& session);

// The id of the terminal that the session runs in, when it belongs to the runtime session of this name.
std::optional<QString> runtimeTerminal(const ClaudeSession& session, const QString& runtimeSession);

NewAgent resumed(const ClaudeSession& session);

// Any program can write a record that names any process. The session is its process's own when the process says so:
// by its record under its pid (Claude Code names each file of its registry after its process), else by its command
// line or its environment, else by being the one session that the live records give it.
bool isOwn(const ClaudeSession& session, const QList<ClaudeSession>& records);

// The records, less those that name a process in one of our own terminals as what it isn't: a session other than its
// own, or one of a tool that it doesn't run. `terminals` holds the process that leads each, with the session that the
// terminal hosts (empty when none), which stands where records name the process as several sessions.
QList<ClaudeSession> trusted(QList<ClaudeSession> records, const QHash<qint64, QString>& terminals);

// What bears on stopping a session besides its own record: the live records, and the processes that lead our own
// terminals, in which no outside session runs.
struct Surroundings {
    QList<ClaudeSession> records = {};
    QList<qint64> terminals = {};
};

// Asks the process to end, never forces it, and waits. Throws a Failure unless this call saw it go.
Task<> end(ClaudeSession session, Duration timeout, Surroundings around = {}, CancelToken token = {});

} // namespace lumvane::SessionControl
