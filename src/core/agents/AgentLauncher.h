#pragma once

#include "base/Environment.h"
#include "core/agents/NewAgent.h"

#include <QJsonObject>
#include <QSet>

namespace lumvane {
struct RuntimeTerminal;
}

// Turns a request for an agent into what the runtime is asked to run. Whatever touches git or files blocks.
namespace lumvane::AgentLauncher {

struct Size {
    int cols = 0;
    int rows = 0;
};

struct Worktree {
    QString dir;
    QString branch;
    QString base; // the commit that the branch started from
    std::optional<QString> setup; // the repository's "lumvane.setup" command

    bool operator==(const Worktree&) const = default;
};

struct Plan {
    QJsonObject params; // of "terminal.run"
    QString name;
    std::optional<QString> pendingTask; // to be typed once the agent is ready
    std::optional<Worktree> worktree;
    std::optional<QString> secretFile; // the command line deletes it; the caller must, if that never runs
};

// Makes the worktree, status hook, setup marker and key file that the agent needs. `taken` holds the names of the
// live terminals, `templates` those of the runtime's templates.
Plan plan(const NewAgent& agent, const QSet<QString>& taken, const QSet<QString>& templates,
          std::optional<Size> size = {}, const std::optional<Environment>& environment = {});

// A short, plain terminal name that is not taken.
QString agentName(const QString& wanted, const QSet<QString>& taken);

// Writes a file of `export` lines that only the user can read, and returns its path.
QString writeSecrets(const QMap<QString, QString>& secrets);

// The programs that count as coding agents.
const QStringList& agentTools();

// The words that hand the request's task to its tool, or nothing when the task has to be typed.
std::optional<QStringList> taskArgument(const NewAgent& agent);

// The agent's words with its tool's effort, task and hook arguments, quoted for the shell.
QString commandLine(const NewAgent& agent, const std::optional<QString>& hook = {});

// Shell text that runs `setup` without the variables in `hiding`, then removes `marker` whatever came of it.
QString setupPrefix(const QString& setup, const QString& marker, QStringList hiding);

// The request that starts a terminal's agent again, in the same conversation where that is known.
std::optional<NewAgent> resume(const RuntimeTerminal& terminal);

// A fresh worktree of the repository around `cwd`, on a branch of its own.
Worktree createWorktree(const QString& cwd, const QString& name, const std::optional<Environment>& environment = {});

// Origin's newest commit when the checkout is on the default branch and only behind it, else the checkout's own.
QString worktreeBase(const QString& repository, const std::optional<Environment>& environment = {});

// Copies the ignored files that the repository's ".worktreeinclude" names.
void copyIncluded(const QString& repository, const QString& worktree,
                  const std::optional<Environment>& environment = {});

} // namespace lumvane::AgentLauncher
