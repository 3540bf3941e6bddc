#pragma once

#include "base/Word.h"
#include "core/cloud/APIError.h"

namespace lumvane::cloud {

// An agent that runs on a paired computer.
struct LiveAgent {
    // In the computer's words, which it may add to.
    enum class Status { working, idle, blocked, done, ended };

    QString id;
    std::optional<QString> name;
    std::optional<Word<Status>> status;
    std::optional<QString> tool;
    std::optional<QString> title;
    std::optional<QString> cwd;
    std::optional<QString> branch;
    LUMVANE_RECORD(LiveAgent, id, name, status, tool, title, cwd, branch)

    QString displayName() const { return name.value_or(id); }
    bool waitingOnYou() const { return status == Status::blocked; }
    QString statusText() const;
};

LUMVANE_ENUM(LiveAgent::Status, working, idle, blocked, done, ended)

// The computer's answer: `agents` to "list", `agent` and `text` to "read".
struct LiveResult {
    std::optional<QList<LiveAgent>> agents;
    std::optional<LiveAgent> agent;
    std::optional<QString> text;
    LUMVANE_RECORD(LiveResult, agents, agent, text)
};

namespace LiveAgents {

struct Answer {
    QString label;
    QStringList keys;
};

// The buttons for an agent that asks something.
const QList<Answer>& answers();

// A computer's or the backend's error, made fit to show.
QString sentence(const QString& text);
QString sentence(const APIError& error);

} // namespace LiveAgents

} // namespace lumvane::cloud
