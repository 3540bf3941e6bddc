#pragma once

#include "app/map/MapPath.h"
#include "app/relays/RelayDraft.h"
#include "app/roles/Selection.h"
#include "base/TaskScope.h"
#include "core/cloud/Computer.h"
#include "core/link/RuntimeTerminal.h"
#include "core/sessions/ClaudeSession.h"

#include <QProperty>

namespace lumvane {

namespace cloud {
class CloudStore;
}

class LocalSessionStore;
class RuntimeStore;
class ToolsStore;
class UserActions;

// What the window shows: the page, what it is about, and the sheets. The terminal on screen, while the user is in the
// window, is the one that the runtime counts as watched. Its getters and public properties can be watched.
class Navigation {
public:
    enum class Mode { map, focus, newSession, runSession, grid, org, chat, worktrees, relays, skills, tools, usage };

    struct Renaming {
        QString key;
        QString title;

        bool operator==(const Renaming&) const = default;
    };

    Navigation(RuntimeStore& runtime, cloud::CloudStore& cloud, LocalSessionStore& local, ToolsStore& tools,
               UserActions& actions);
    Q_DISABLE_COPY_MOVE(Navigation)

    // The window says whether the user is in it.
    bool active() const { return m_active; }
    void setActive(bool active);

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);

    // A new selection shows the focus page, except on the grid, worktrees and usage pages.
    std::optional<Selection> selection() const { return m_selection; }
    void setSelection(const std::optional<Selection>& selection);

    // Setting either shows its page.
    std::optional<RelayDraft> relayDraft() const { return m_relayDraft; }
    void setRelayDraft(const std::optional<RelayDraft>& draft);
    std::optional<cloud::Computer> runOn() const { return m_runOn; }
    void setRunOn(const std::optional<cloud::Computer>& computer);

    // The selection comes first: on the focus page the terminal selected before would count as seen.
    void show(const std::optional<Selection>& target);
    void select(const RuntimeTerminal& terminal) { show(Selection::terminal(terminal.address)); }
    void showProject(const QString& path) { show(Selection::project(path)); }
    void showChat(const Uuid& workspace);
    void showHome();
    // Clears the selection for a page that is about nothing in particular.
    void showPage(Mode mode);
    void jumpToNeedsYou();
    void step(int delta);
    void renameSelected();

    // Shows the terminal that hosts the session, or else its own page.
    void open(const ClaudeSession& session);
    void open(const QString& mapPath);
    void openOnSite(const QString& path);
    void signIn(const QString& thenOpen);

    // A signed-in user starts on the map. The keyring may take a while to say so, and they may have gone elsewhere by
    // then.
    Task<> openOnTheMap();
    // Agents and computers go with their workspace; a session and the computer to run one on are in no list that could
    // drop them.
    void leaveWorkspace();

    // Whether that is the page on screen.
    bool shows(const Selection& target) const { return mode() == Mode::focus && selection() == target; }
    bool showsChat(const Uuid& workspace) const;

    std::optional<RuntimeTerminal> selectedTerminal() const;
    std::optional<ClaudeSession> selectedClaudeSession() const;
    std::optional<ClaudeSession> sessionOnScreen() const; // also the one in the selected terminal

    // Each of these is a sheet or an alert, which resets it as it closes.
    QProperty<bool> showNewAgent;
    QProperty<bool> showAddAgents;
    QProperty<bool> showPalette;
    QProperty<bool> showSearch;
    QProperty<bool> showAddMachine;
    QProperty<bool> showReportProblem;
    QProperty<bool> showUpdateResult;
    QProperty<bool> showCodexApproval; // the approval of Codex's hooks
    QProperty<std::optional<Renaming>> renaming;
    QProperty<std::optional<RuntimeTerminal>> changesFor;
    QProperty<std::optional<ClaudeSession>> changesIn;
    QProperty<std::optional<QString>> signInFor; // a path of the site

private:
    Selection shownAs(const Selection& target) const;
    std::optional<QString> selected(Selection::Kind kind) const;
    void stepThrough(const QList<Selection>& list, int delta);
    void openLocal(const Word<MapPath::Kind>& kind, const QString& id);
    void refreshWatching();

    RuntimeStore& m_runtime;
    cloud::CloudStore& m_cloud;
    LocalSessionStore& m_local;
    ToolsStore& m_tools;
    UserActions& m_actions;

    QProperty<bool> m_active;
    QProperty<Mode> m_mode{Mode::map};
    QProperty<std::optional<Selection>> m_selection;
    QProperty<std::optional<RelayDraft>> m_relayDraft;
    QProperty<std::optional<cloud::Computer>> m_runOn;
    TaskScope m_scope;
};

} // namespace lumvane
