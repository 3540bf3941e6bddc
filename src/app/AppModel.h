#pragma once

#include "app/MapPath.h"
#include "app/Navigation.h"
#include "app/UserActions.h"
#include "base/Poller.h"
#include "core/agents/NewAgent.h"
#include "core/agents/RuntimeStore.h"
#include "core/cloud/Computer.h"
#include "core/hooks/Approvals.h"
#include "core/sessions/ClaudeSession.h"
#include "core/setup/FirstRun.h"
#include "core/update/Updater.h"

#include <QProperty>

namespace lumvane {

namespace cloud {
class CloudStore;
class SupabaseClient;
} // namespace cloud

class ApprovalStore;
class FolderSizes;
class BrowserStore;
class KeepAwake;
class LocalSessionStore;
class MapStore;
class Notifications;
class ProjectCleanups;
class RemoteSessions;
class SendQueue;
class SideChatStore;
class ToolsStore;
struct CodingAgent;
struct FoundProject;
struct Notification;
struct ProjectSessions;
struct VoiceStore;

// The hub of the application: owns the stores, says what the window shows, and tells the user who needs them.
// Its getters and public properties can be watched.
// Views take its parts: the stores they read, and it as the `Navigation` and `UserActions` they need.
class AppModel final : public Navigation, public UserActions {
public:
    using Stage = FirstRun::Decision;

    explicit AppModel(RuntimeStore::Options runtimeOptions = {},
                      Updater::Options updaterOptions = Updater::Options::running());
    // `beats` keeps the time of the cloud and usage refreshes.
    AppModel(RuntimeStore::Options runtimeOptions, Updater::Options updaterOptions, cloud::SupabaseClient& backend,
             BeatClock& beats = BeatClock::events());
    ~AppModel();

    // Starts the stores and their polls; only the first call counts.
    void start();

    // The duties at quit. The runtime and its terminals live on.
    void stop();

    RuntimeStore& runtime() const;
    cloud::CloudStore& cloud() const;
    LocalSessionStore& local() const;
    ToolsStore& tools() const;
    SideChatStore& side() const;
    BrowserStore& browser() const;
    VoiceStore& voice() const;
    ApprovalStore& approvals() const;
    FolderSizes& folderSizes() const;
    ProjectCleanups& cleanups() const;
    MapStore& map() const;
    SendQueue& sendQueue() const;
    KeepAwake& keepAwake() const;
    RemoteSessions& remote() const;
    Updater& updater() const;

    // The window says whether the user is in it, and is asked to come forward for a click on a notification.
    bool active() const { return m_active; }
    void setActive(bool active);
    std::function<void()> onRaise;

    // Our own agents, those of the hosted workspace and outside sessions together.
    int needsYouCount() const;

    // Where the agent that asks for a permission is: the terminal of ours that it runs in, else its outside session.
    std::optional<Selection> asker(const Approvals::Request& request) const override;

    // What the window shows.

    QProperty<Stage> stage{Stage::pending};

    Mode mode() const override { return m_mode; }
    void setMode(Mode mode) override;

    // A new selection shows the focus page, except on the grid, worktrees and usage pages.
    std::optional<Selection> selection() const override { return m_selection; }
    void setSelection(const std::optional<Selection>& selection) override;

    // Setting either shows its page.
    std::optional<RelayDraft> relayDraft() const override { return m_relayDraft; }
    void setRelayDraft(const std::optional<RelayDraft>& draft) override;
    std::optional<cloud::Computer> runOn() const override { return m_runOn; }
    void setRunOn(const std::optional<cloud::Computer>& computer) override;

    QProperty<std::optional<QString>> notice; // why the user's last action failed

    // For the next new-session page or new-agent sheet, which takes and clears them.
    std::optional<QString> newSessionTool;
    std::optional<QString> newSessionFolder;

    // Runs a user's action to its end, whatever becomes of the view; its failure becomes the notice.
    void attempt(Task<> work) override;
    void attempt(const std::function<void()>& work) override;
    FailureHandler noticeHandler() override;

    // Checks at the user's request, and then shows the result.
    void checkForUpdates();
    void restartToUpdate();

    // Going places (AppModelNavigation.cpp).

    void show(const std::optional<Selection>& target) override;
    void showChat(const Uuid& workspace) override;
    void showHome() override;
    void jumpToNeedsYou() override;
    void step(int delta) override;
    void renameSelected() override;

    // Shows the terminal that hosts the session, or else its own page.
    void open(const ClaudeSession& session) override;
    void open(const QString& mapPath) override;
    void openOnSite(const QString& path) override;
    void signIn(const QString& thenOpen) override;

    bool showsChat(const Uuid& workspace) const override;

    std::optional<RuntimeTerminal> selectedTerminal() const;
    std::optional<ClaudeSession> selectedClaudeSession() const;
    std::optional<ClaudeSession> sessionOnScreen() const; // also the one in the selected terminal

    // Starting sessions, and their projects (AppModelSessions.cpp).

    void newSession(const std::optional<QString>& folder = {}) override;
    void start(const CodingAgent& agent, const QString& folder) override;
    Task<> startAgent(NewAgent agent) override;

    // Stops an outside session and continues its conversation in a terminal of ours.
    Task<> moveHere(ClaudeSession session) override;
    std::optional<RuntimeTerminal> hostingTerminal(const ClaudeSession& session) const override;
    // What the window calls the sessions that agents can message, where it calls them something: those in our
    // terminals as their terminals, and the others that the user named. By session id.
    QMap<QString, QString> shownNames() const;

    void finishWelcome(const QList<FoundProject>& projects, const std::optional<QString>& agent);
    void openProjects(const QStringList& folders);
    // The local projects with what runs in them now, or with the given terminals and outside sessions.
    QList<ProjectSessions> projects() const override;
    QList<ProjectSessions> projects(const QList<RuntimeTerminal>& terminals, const QList<ClaudeSession>& outside) const;

private:
    Selection shownAs(const Selection& target) const;
    struct Stores;

    void refreshWatching();
    void decideStage();
    void startPolls();
    Task<> openOnTheMap();
    Task<> reconsiderWelcome();
    Task<> refreshUsageAndSessions();

    std::optional<QString> selected(Selection::Kind kind) const;
    void stepThrough(const QList<Selection>& list, int delta);
    void openLocal(const Word<MapPath::Kind>& kind, const QString& id);

    void connectLocal();
    QSet<QString> hosted() const;
    Task<> prompt(ClaudeSession session, QString text);
    Task<> labelTerminalOf(ClaudeSession session);
    Task<> addProject(QString folder, bool evenWithoutRoot);

    // Telling the user (AppModelAttention.cpp).
    std::optional<RuntimeTerminal> askingTerminal(const Approvals::Request& request) const;
    QSet<QString> heldTerminals() const;
    QSet<QString> heldSessions() const; // outside ones
    void holdTerminals(const QSet<QString>& addresses);
    void holdSessions(const QSet<QString>& sessionIDs);
    void attention(const RuntimeTerminal& terminal, const AgentPhase& phase);
    void postUnlessAsked(Notification notification, std::function<bool()> due);
    Task<> postLaterUnlessAsked(Notification notification, std::function<bool()> due);
    void announce(const QList<ClaudeSession>& before, const QList<ClaudeSession>& now);
    void updateReady(const QString& version);
    void respond(const Notification& notification, const QString& action);
    Notifications& notifications() const;

    QProperty<bool> m_active;
    QProperty<Mode> m_mode{Mode::map};
    QProperty<std::optional<Selection>> m_selection;
    QProperty<std::optional<RelayDraft>> m_relayDraft;
    QProperty<std::optional<cloud::Computer>> m_runOn;
    QSet<QString> m_moving;
    QString m_announcedUpdate;
    QSet<QString> m_untold; // identifiers of notifications that an approval request may yet stand in for
    bool m_started = false;
    bool m_signInKnown = false; // the keyring has answered
    bool m_welcomeBeforeSignIn = false;

    std::unique_ptr<Stores> m_stores;
    QObject m_watches;
    Poller m_cloudPoll;
    Poller m_usagePoll;
    TaskScope m_scope;
};

} // namespace lumvane
