#pragma once

#include "base/Poller.h"
#include "core/agents/RuntimeStore.h"
#include "core/update/Updater.h"

#include <QObject>

namespace lumvane {

namespace cloud {
class CloudStore;
class SupabaseClient;
} // namespace cloud

class ApprovalStore;
class Attention;
class BrowserStore;
class FolderSizes;
class KeepAwake;
class LocalSessionStore;
class MapStore;
class Navigation;
class Notifications;
class ProjectCleanups;
class RemoteSessions;
class SendQueue;
class SessionStarter;
class SideChatStore;
class ToolsStore;
class UserActions;
class WelcomeFlow;
struct VoiceStore;

// Owns the stores and the objects that play the application's roles, and wires them to one another: each store's
// failures become the user's notice, the agents' and sessions' news reaches `Attention`, and the sessions' names reach
// the message script. Only the window takes it whole, to hand each page its parts.
class AppModel final {
public:
    explicit AppModel(RuntimeStore::Options runtimeOptions = {},
                      Updater::Options updaterOptions = Updater::Options::running());
    // `beats` keeps the time of the cloud and usage refreshes.
    AppModel(RuntimeStore::Options runtimeOptions, Updater::Options updaterOptions, cloud::SupabaseClient& backend,
             BeatClock& beats = BeatClock::events());
    ~AppModel();
    Q_DISABLE_COPY_MOVE(AppModel)

    // Starts the stores and their polls; only the first call counts.
    void start();

    // The duties at quit. The runtime and its terminals live on.
    void stop();

    // The stores.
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
    // The hosted service's client that the cloud's store talks through, for whatever else a page does there.
    cloud::SupabaseClient& backend() const;

    // The roles.
    UserActions& actions() const;
    Navigation& navigation() const;
    SessionStarter& starter() const;
    Attention& attention() const;
    WelcomeFlow& welcome() const;

private:
    struct Stores;
    struct Roles;

    void wire();
    void startPolls();
    Task<> refreshUsageAndSessions();

    bool m_started = false;
    std::unique_ptr<Stores> m_stores;
    std::unique_ptr<Roles> m_roles; // after the stores, which outlive them
    QObject m_watches;
    Poller m_cloudPoll;
    Poller m_usagePoll;
    TaskScope m_scope;
};

} // namespace lumvane
