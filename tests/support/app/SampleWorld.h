#pragma once

#include <QProcess>

#include <list>

namespace lumvane {
class AppModel;
}

namespace lumvane::test {

// A believable working day in the throw-away home, for a model that has been started on a private runtime: two
// projects, agents in every phase, outside sessions, and past ones. The programs `claude` and `codex` are scripts that
// draw a recorded screen and then echo what is typed.
class SampleWorld {
public:
    explicit SampleWorld(AppModel& model);
    ~SampleWorld();

    // Writes a Claude Code conversation that opened with `title` and was last used so long ago.
    static void writeConversation(const QString& id, const QString& title, const QString& folder, int minutesAgo);

    // The repositories; the first has uncommitted changes.
    const QString storefront;
    const QString billing;

    // The addresses of terminals.
    QString needsApproval; // "Fix the checkout total", which hosts a session
    QString working; // "Add search filters", which hosts a session
    QString done; // "Retry failed webhooks", in a worktree
    QString idle; // "Review the invoice export", run by Codex
    QString ended; // "build", which failed
    QString shell;

    // The ids of outside sessions.
    const QString outsideWorking = "0b6f1c52-7a1e-4c1d-9a55-3f1d2e6a7b01"; // "Migrate the image cache"
    const QString outsideWaiting = "0b6f1c52-7a1e-4c1d-9a55-3f1d2e6a7b02"; // "Upgrade the tax library"

private:
    void writeSession(const QString& id, const QString& title, const QString& folder, const QString& status);
    void startAgents(AppModel& model);

    std::list<QProcess> m_sessionProcesses;
};

} // namespace lumvane::test
