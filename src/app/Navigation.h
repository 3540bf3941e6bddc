#pragma once

#include "app/RelayDraft.h"
#include "app/Selection.h"
#include "base/Task.h"
#include "core/agents/NewAgent.h"
#include "core/cloud/Computer.h"
#include "core/hooks/Approvals.h"
#include "core/link/RuntimeTerminal.h"
#include "core/sessions/ClaudeSession.h"

#include <QProperty>

namespace lumvane {

struct CodingAgent;
struct ProjectSessions;

// What the window shows, as far as a view may change it: the page, the sessions that start on it, and the sheets.
class Navigation {
public:
    enum class Mode { map, focus, newSession, runSession, grid, org, chat, worktrees, relays, skills, tools, usage };

    struct Renaming {
        QString key;
        QString title;

        bool operator==(const Renaming&) const = default;
    };

    virtual Mode mode() const = 0;
    virtual void setMode(Mode mode) = 0;

    // A new selection shows the focus page, except on the grid, worktrees and usage pages.
    virtual std::optional<Selection> selection() const = 0;
    virtual void setSelection(const std::optional<Selection>& selection) = 0;

    // Setting either shows its page.
    virtual std::optional<RelayDraft> relayDraft() const = 0;
    virtual void setRelayDraft(const std::optional<RelayDraft>& draft) = 0;
    virtual std::optional<cloud::Computer> runOn() const = 0;
    virtual void setRunOn(const std::optional<cloud::Computer>& computer) = 0;

    virtual void show(const std::optional<Selection>& target) = 0;
    void select(const RuntimeTerminal& terminal) { show(Selection::terminal(terminal.address)); }
    void showProject(const QString& path) { show(Selection::project(path)); }
    virtual void showChat(const Uuid& workspace) = 0;
    virtual void showHome() = 0;
    virtual void jumpToNeedsYou() = 0;
    virtual void step(int delta) = 0;
    virtual void renameSelected() = 0;

    // Shows the terminal that hosts the session, or else its own page.
    virtual void open(const ClaudeSession& session) = 0;
    virtual void open(const QString& mapPath) = 0;
    virtual void openOnSite(const QString& path) = 0;
    virtual void signIn(const QString& thenOpen) = 0;

    // Whether that is the page on screen.
    bool shows(const Selection& target) const { return mode() == Mode::focus && selection() == target; }
    virtual bool showsChat(const Uuid& workspace) const = 0;

    // Where the agent that asks for a permission is: the terminal of ours that it runs in, else its outside session.
    virtual std::optional<Selection> asker(const Approvals::Request& request) const = 0;
    virtual std::optional<RuntimeTerminal> hostingTerminal(const ClaudeSession& session) const = 0;
    // The local projects with what runs in them now.
    virtual QList<ProjectSessions> projects() const = 0;

    // Starting sessions, each of which the window then shows.
    virtual void newSession(const std::optional<QString>& folder = {}) = 0;
    virtual void start(const CodingAgent& agent, const QString& folder) = 0;
    virtual Task<> startAgent(NewAgent agent) = 0;
    // Stops an outside session and continues its conversation in a terminal of ours.
    virtual Task<> moveHere(ClaudeSession session) = 0;

    // Each of these is a sheet or an alert, which resets it as it closes.
    QProperty<bool> showNewAgent;
    QProperty<bool> showAddAgents;
    QProperty<bool> showPalette;
    QProperty<bool> showSearch;
    QProperty<bool> showAddMachine;
    QProperty<bool> showReportProblem;
    QProperty<bool> showUpdateResult;
    QProperty<std::optional<Renaming>> renaming;
    QProperty<std::optional<RuntimeTerminal>> changesFor;
    QProperty<std::optional<ClaudeSession>> changesIn;
    QProperty<std::optional<QString>> signInFor; // a path of the site

protected:
    Navigation() = default;
    ~Navigation() = default;
    Q_DISABLE_COPY_MOVE(Navigation)
};

} // namespace lumvane
