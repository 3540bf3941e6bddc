/*
 * Builds the stores, then the roles that work on them, and connects them through callbacks. The
 * constructor ends with wire(), so the callbacks are in place before start() sets the stores
 * going, adds the watches and begins the two polls. Stores never hold a role directly: news goes
 * from a store through a callback to a role, and the destructor cuts those callbacks before the
 * roles end. Watches live as long as `m_watches`, and the polls refresh the cloud, the usage and
 * the sessions while the window is in use.
 */
#include "app/AppModel.h"

#include "app/approvals/ApprovalStore.h"
#include "app/cloud/RemoteSessions.h"
#include "app/computer/KeepAwake.h"
#include "app/map/MapStore.h"
#include "app/pages/BrowserStore.h"
#include "app/projects/FolderSizes.h"
#include "app/projects/ProjectCleanups.h"
#include "app/roles/Attention.h"
#include "app/roles/Navigation.h"
#include "app/roles/SessionStarter.h"
#include "app/roles/UserActions.h"
#include "app/roles/WelcomeFlow.h"
#include "app/sessions/LocalSessionStore.h"
#include "app/sessions/SendQueue.h"
#include "app/sessions/SideChatStore.h"
#include "app/sessions/VoiceStore.h"
#include "app/tools/ToolsStore.h"
#include "base/Paths.h"
#include "base/Settings.h"
#include "base/Watch.h"
#include "base/Workers.h"
#include "core/cloud/CloudStore.h"
#include "core/cloud/SupabaseClient.h"
#include "core/hooks/HooksLog.h"
#include "core/hooks/Messages.h"
#include "core/reports/CrashReports.h"
#include "platform/Notifications.h"

namespace lumvane {
namespace {

constexpr Duration cloudInterval = 10s;
constexpr Duration usageInterval = 600s;

// One write at a time, in the order of the changes, so that the newest names are the ones left in the file.
const Workers& namesWriter()
{
    static const Workers worker(1);
    return worker;
}

} // namespace

// Members are built in the order they are declared, and several take earlier ones by reference:
// `notifications` comes before `local` and `approvals`, `folderSizes` before `cleanups`, `runtime`
// and `local` before `map`, `keepAwake` before `remote`. Moving one above what it takes would hand
// its constructor an object that doesn't exist yet.
struct AppModel::Stores {
    Stores(RuntimeStore::Options runtimeOptions, Updater::Options updaterOptions, cloud::SupabaseClient& backend)
        : backend(backend)
        , runtime(std::move(runtimeOptions))
        , cloud(backend)
        , updater(std::move(updaterOptions))
    {
    }

    // Not owned: a client passed to the constructor has to outlive the model.
    cloud::SupabaseClient& backend;
    Notifications notifications;
    RuntimeStore runtime;
    cloud::CloudStore cloud;
    LocalSessionStore local{notifications};
    ToolsStore tools;
    SideChatStore side;
    BrowserStore browser;
    VoiceStore voice;
    ApprovalStore approvals{notifications};
    FolderSizes folderSizes;
    ProjectCleanups cleanups{folderSizes};
    MapStore map{runtime, local};
    SendQueue sendQueue{runtime};
    KeepAwake keepAwake;
    RemoteSessions remote{runtime, keepAwake};
    Updater updater;
};

// `actions` is missing from the initializer list but is declared first, so it exists by the time
// the others take it. In the same way `navigation` precedes `starter` and `attention`, and
// `starter` precedes `welcome`.
struct AppModel::Roles {
    explicit Roles(Stores& stores)
        : navigation(stores.runtime, stores.cloud, stores.local, stores.tools, actions)
        , starter(stores.runtime, stores.local, stores.tools, navigation, actions)
        , attention({.runtime = stores.runtime,
                     .cloud = stores.cloud,
                     .local = stores.local,
                     .tools = stores.tools,
                     .approvals = stores.approvals,
                     .notifications = stores.notifications,
                     .updater = stores.updater,
                     .navigation = navigation,
                     .actions = actions})
        , welcome(stores.runtime, stores.cloud, stores.tools, starter)
    {
    }

    UserActions actions;
    Navigation navigation;
    SessionStarter starter;
    Attention attention;
    WelcomeFlow welcome;
};

AppModel::AppModel(RuntimeStore::Options runtimeOptions, Updater::Options updaterOptions)
    : AppModel(std::move(runtimeOptions), std::move(updaterOptions), cloud::SupabaseClient::shared())
{
}

AppModel::AppModel(RuntimeStore::Options runtimeOptions, Updater::Options updaterOptions,
                   cloud::SupabaseClient& backend, BeatClock& beats)
    : m_stores(std::make_unique<Stores>(std::move(runtimeOptions), std::move(updaterOptions), backend))
    , m_roles(std::make_unique<Roles>(*m_stores))
    , m_cloudPoll(beats)
    , m_usagePoll(beats)
{
    // Runs only now because it reaches both the stores and the roles through their pointers.
    wire();
}

// The roles end before the stores, so the stores' calls into them go first.
AppModel::~AppModel()
{
    // The shared preferences outlive the model, so a handler left here would call into actions
    // that are gone.
    Preferences::shared().onSaveFailure = nullptr;
    runtime().onNotice = nullptr;
    approvals().onNotice = nullptr;
    remote().onNotice = nullptr;
    // This one and some below get a function that does nothing instead of null, so that a late
    // call still has something to run. The callbacks of wire() that aren't replaced reach stores
    // only.
    cleanups().onNotice = [](const QString&) { };
    voice().report = [](const QString&) { };
    runtime().onAttention = nullptr;
    m_stores->notifications.onResponse = nullptr;
    approvals().onAnswered = nullptr;
    local().prompt = [](ClaudeSession, QString, RuntimeStore::Words) -> Task<bool> { co_return false; };
    local().onSessions = [](const auto&, const auto&) { };
    local().onCodexHooksToApprove = [] { };
}

void AppModel::wire()
{
    // What fails out of the user's sight is told to them.
    runtime().onNotice = actions().noticeHandler();
    approvals().onNotice = actions().noticeHandler();
    cleanups().onNotice = actions().noticeHandler();
    remote().onNotice = actions().noticeHandler();
    voice().report = actions().noticeHandler();
    Preferences::shared().onSaveFailure = actions().noticeHandler();
    if (const auto aside = Preferences::shared().takeSetAside())
        actions().notice = "Your settings couldn't be read, so Lumvane started with its defaults. The unreadable file "
                           "is kept as "
            + Paths::abbreviatingHome(*aside) + ".";

    // The bound functions keep a plain pointer to `Attention`, which is why the destructor has to
    // clear them.
    runtime().onAttention = std::bind_front(&Attention::tell, &attention());
    m_stores->notifications.onResponse = std::bind_front(&Attention::respond, &attention());
    // A request from one of our terminals is noted there whatever the answer. For a session
    // elsewhere, `ask` is left out, as it settles nothing: only the other answers mark the session
    // as answered.
    approvals().onAnswered = [this](const Approvals::Request& request, Approvals::Answer answer) {
        if (const auto terminal = attention().askingTerminal(request))
            runtime().noteAnswered(terminal->address);
        else if (answer != Approvals::Answer::ask)
            local().noteAnswered(request.session);
    };

    // The session store is built without the runtime, so it asks for what the runtime hosts
    // through these functions, at the moment it needs to know.
    local().hosted = [this] { return runtime().hostedSessions(); };
    local().terminals = [this] { return runtime().hostsByLeader(); };
    tools().hostingTerminal = [this](const ClaudeSession& session) { return runtime().host(session.sessionID); };
    local().prompt = std::bind_front(&SessionStarter::prompt, &starter());
    local().title = [this](const ClaudeSession& session) { return tools().title(session); };
    local().onCodexHooksToApprove = [this] { navigation().showCodexApproval = true; };
    // A tool's own label for its terminal is written from inside it, where any program could write another, so the
    // session is taken to be ours only once its process is found in our terminal.
    local().onSessions = [this](const QList<ClaudeSession>& before, const QList<ClaudeSession>& now) {
        // Read once for the whole list, so that all its sessions are judged by the same state.
        const QSet<QString> ours = runtime().hostedSessions();
        for (const ClaudeSession& session : now) {
            if (!ours.contains(session.sessionID))
                launch(starter().labelTerminalOf(session));
        }
        attention().announce(before, now);
    };
    // The stage is decided here because start() acts on it at once.
    welcome().decide();
}

// The getters are const but return stores that can be changed, since a const unique_ptr doesn't
// make what it points to const.
RuntimeStore& AppModel::runtime() const
{
    return m_stores->runtime;
}

cloud::CloudStore& AppModel::cloud() const
{
    return m_stores->cloud;
}

cloud::SupabaseClient& AppModel::backend() const
{
    return m_stores->backend;
}

LocalSessionStore& AppModel::local() const
{
    return m_stores->local;
}

ToolsStore& AppModel::tools() const
{
    return m_stores->tools;
}

SideChatStore& AppModel::side() const
{
    return m_stores->side;
}

BrowserStore& AppModel::browser() const
{
    return m_stores->browser;
}

VoiceStore& AppModel::voice() const
{
    return m_stores->voice;
}

ApprovalStore& AppModel::approvals() const
{
    return m_stores->approvals;
}

FolderSizes& AppModel::folderSizes() const
{
    return m_stores->folderSizes;
}

ProjectCleanups& AppModel::cleanups() const
{
    return m_stores->cleanups;
}

MapStore& AppModel::map() const
{
    return m_stores->map;
}

SendQueue& AppModel::sendQueue() const
{
    return m_stores->sendQueue;
}

KeepAwake& AppModel::keepAwake() const
{
    return m_stores->keepAwake;
}

RemoteSessions& AppModel::remote() const
{
    return m_stores->remote;
}

Updater& AppModel::updater() const
{
    return m_stores->updater;
}

// The role getters work only once `m_roles` is set, which is after all the roles are built. A
// role's constructor therefore takes the others by reference.
UserActions& AppModel::actions() const
{
    return m_roles->actions;
}

Navigation& AppModel::navigation() const
{
    return m_roles->navigation;
}

SessionStarter& AppModel::starter() const
{
    return m_roles->starter;
}

Attention& AppModel::attention() const
{
    return m_roles->attention;
}

WelcomeFlow& AppModel::welcome() const
{
    return m_roles->welcome;
}

void AppModel::start()
{
    // The exchange returns the old value: false on the first call, which goes on, and true on
    // later ones, which would otherwise add every watch and poll again.
    if (std::exchange(m_started, true))
        return;
    launch(navigation().openOnTheMap());
    welcome().start();
    // Called at once as well as on changes, so a model that is already at the app stage gets its
    // usage now and not only at the first poll, 600 s later.
    onChange(
        &m_watches, [this] { return welcome().stage.value(); },
        [this](WelcomeFlow::Stage now) {
            if (now == WelcomeFlow::Stage::app)
                launch(tools().refreshUsage());
        },
        Initially::call);
    // The pair makes either change count, signing in or out as well as another workspace. There is
    // no call at the beginning, so what start() opened stays.
    onChange(
        &m_watches, [this] { return std::pair(cloud().signedIn(), cloud().workspaceID()); },
        [this](const auto&) { navigation().leaveWorkspace(); });
    // The user who comes back to the window sees the workspace as it is now.
    onChange(
        &m_watches, [this] { return navigation().active(); },
        [this](bool active) {
            if (active)
                launch(cloud().refresh());
        });
    attention().start();
    // The message script lists sessions by these names and takes them as recipients.
    onChange(
        &m_watches, [this] { return starter().shownNames(); },
        [](const QMap<QString, QString>& names) {
            // The job holds its own copy of the names, as it runs on the worker after this
            // callback may have returned. A failure is only logged, without a notice.
            launch(namesWriter().run([names] { Messages::writeNames(names); }), [](const QString& message) {
                qCDebug(hooksLog) << "Messages: couldn't write the names of the sessions:" << message;
            });
        },
        Initially::call);
    // The map opens with everybody in the right room, rather than moving people who started in a worktree.
    watch(&m_watches, [this] { launch(map().findProjects()); });

    launch(runtime().start());
    remote().start();
    launch(CrashReports::collect());
    launch(tools().refreshSessions());
    updater().start();
    local().start();
    approvals().start();
    sendQueue().start();
    startPolls();
}

// The update is installed last, after the others have been stopped.
void AppModel::stop()
{
    keepAwake().stop();
    approvals().stop();
    attention().stop();
    updater().installOnQuit();
}

void AppModel::startPolls()
{
    // A beat passes without a request while the window is inactive, unless an agent in the cloud
    // is working and its progress is worth following.
    const auto refreshCloud = [this] {
        if (navigation().active() || std::ranges::any_of(cloud().agents(), &cloud::CloudAgent::working))
            launch(cloud().refresh());
    };
    // Both refreshes keep their beat: a slow one doesn't put the next one off.
    m_cloudPoll.start(cloudInterval, refreshCloud, Poller::First::afterInterval, Poller::Pace::fixed);
    // At the fixed pace a refresh that takes 40 s is followed by the next one 600 s after it
    // began, not 640 s.
    m_usagePoll.start(
        usageInterval, [this] { return refreshUsageAndSessions(); }, Poller::First::afterInterval, Poller::Pace::fixed);
}

Task<> AppModel::refreshUsageAndSessions()
{
    // Checked at each beat, so coming back to the window doesn't need to restart the poll.
    if (!navigation().active() || welcome().stage.value() != WelcomeFlow::Stage::app)
        co_return;
    // The two run one after the other, the sessions once the usage is in.
    co_await m_scope(tools().refreshUsage());
    co_await tools().refreshSessions();
}

} // namespace lumvane
