#include "app/AppModel.h"

#include "app/ApprovalStore.h"
#include "app/BrowserStore.h"
#include "app/FolderSizes.h"
#include "app/KeepAwake.h"
#include "app/LocalSessionStore.h"
#include "app/MapStore.h"
#include "app/ProjectCleanups.h"
#include "app/RemoteSessions.h"
#include "app/SendQueue.h"
#include "app/SideChatStore.h"
#include "app/ToolsStore.h"
#include "app/VoiceStore.h"
#include "base/Lists.h"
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

struct AppModel::Stores {
    Stores(RuntimeStore::Options runtimeOptions, Updater::Options updaterOptions, cloud::SupabaseClient& backend)
        : runtime(std::move(runtimeOptions))
        , cloud(backend)
        , updater(std::move(updaterOptions))
    {
    }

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

AppModel::AppModel(RuntimeStore::Options runtimeOptions, Updater::Options updaterOptions)
    : AppModel(std::move(runtimeOptions), std::move(updaterOptions), cloud::SupabaseClient::shared())
{
}

AppModel::AppModel(RuntimeStore::Options runtimeOptions, Updater::Options updaterOptions,
                   cloud::SupabaseClient& backend, BeatClock& beats)
    : m_stores(std::make_unique<Stores>(std::move(runtimeOptions), std::move(updaterOptions), backend))
    , m_cloudPoll(beats)
    , m_usagePoll(beats)
{
    runtime().onAttention = std::bind_front(&AppModel::attention, this);
    notifications().onResponse = std::bind_front(&AppModel::respond, this);
    runtime().onNotice = noticeHandler();
    approvals().onNotice = noticeHandler();
    approvals().onAnswered = [this](const Approvals::Request& request) {
        if (const auto terminal = askingTerminal(request))
            runtime().noteAnswered(terminal->address);
    };
    cleanups().onNotice = noticeHandler();
    remote().onNotice = noticeHandler();
    Preferences::shared().onSaveFailure = noticeHandler();
    if (const auto aside = Preferences::shared().takeSetAside())
        notice = "Your settings couldn't be read, so Lumvane started with its defaults. The unreadable file is kept as "
            + Paths::abbreviatingHome(*aside) + ".";
    connectLocal();
    decideStage();
}

AppModel::~AppModel()
{
    Preferences::shared().onSaveFailure = nullptr;
}

RuntimeStore& AppModel::runtime() const
{
    return m_stores->runtime;
}

cloud::CloudStore& AppModel::cloud() const
{
    return m_stores->cloud;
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

Notifications& AppModel::notifications() const
{
    return m_stores->notifications;
}

void AppModel::start()
{
    if (std::exchange(m_started, true))
        return;
    launch(openOnTheMap());
    launch(reconsiderWelcome());
    onChange(
        &m_watches, [this] { return std::pair(runtime().phase(), cloud().signedIn()); },
        [this](const auto&) { decideStage(); }, Initially::call);
    onChange(
        &m_watches, [this] { return stage.value(); },
        [this](Stage now) {
            if (now == Stage::app)
                launch(tools().refreshUsage());
        },
        Initially::call);
    // Agents and computers go with their workspace; a session and the computer to run one on are in no list that
    // could drop them.
    onChange(
        &m_watches, [this] { return std::pair(cloud().signedIn(), cloud().workspaceID()); },
        [this](const auto&) {
            if (selected(Selection::Kind::session))
                setSelection(std::nullopt);
            m_runOn = std::nullopt;
            if (mode() == Mode::runSession)
                setMode(Mode::focus);
        });
    onChange(
        &m_watches, [this] { return heldTerminals(); }, std::bind_front(&AppModel::holdTerminals, this),
        Initially::call);
    onChange(
        &m_watches, [this] { return heldSessions(); }, std::bind_front(&AppModel::holdSessions, this), Initially::call);
    onChange(&m_watches, [this] { return needsYouCount(); }, [this](int count) { notifications().setBadge(count); });
    // The message script lists sessions by these names and takes them as recipients.
    onChange(
        &m_watches, [this] { return shownNames(); },
        [](const QMap<QString, QString>& names) {
            launch(namesWriter().run([names] { Messages::writeNames(names); }), [](const QString& message) {
                qCDebug(hooksLog) << "Messages: couldn't write the names of the sessions:" << message;
            });
        },
        Initially::call);
    // The map opens with everybody in the right room, rather than moving people who started in a worktree.
    watch(&m_watches, [this] { launch(map().findProjects()); });
    onChange(
        &m_watches, [this] { return updater().state(); },
        [this](const Updater::State& now) {
            if (now.kind == Updater::State::Kind::ready)
                updateReady(now.text);
        });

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

void AppModel::stop()
{
    keepAwake().stop();
    approvals().stop();
    notifications().setBadge(0);
    updater().installOnQuit();
}

void AppModel::startPolls()
{
    const auto refreshCloud = [this] {
        if (active() || std::ranges::any_of(cloud().agents(), &cloud::CloudAgent::working))
            launch(cloud().refresh());
    };
    // Both refreshes keep their beat: a slow one doesn't put the next one off.
    m_cloudPoll.start(cloudInterval, refreshCloud, Poller::First::afterInterval, Poller::Pace::fixed);
    m_usagePoll.start(
        usageInterval, [this] { return refreshUsageAndSessions(); }, Poller::First::afterInterval, Poller::Pace::fixed);
}

// A signed-in user starts on the map. The keyring may take a while to say so, and they may have gone elsewhere by then.
Task<> AppModel::openOnTheMap()
{
    setMode(Mode::focus);
    co_await m_scope(cloud().restored());
    if (cloud().signedIn() && mode() == Mode::focus && !selection())
        setMode(Mode::map);
    co_await cloud().refresh();
}

// The window doesn't wait for the keyring, which may first ask to be unlocked: a welcome shown before it answered gives
// way to the main window when it finds the user signed in.
Task<> AppModel::reconsiderWelcome()
{
    co_await m_scope(cloud().restored());
    m_signInKnown = true;
    if (std::exchange(m_welcomeBeforeSignIn, false) && stage.value() == Stage::welcome && cloud().signedIn()) {
        stage = Stage::pending;
        decideStage();
    }
}

Task<> AppModel::refreshUsageAndSessions()
{
    if (!active() || stage.value() != Stage::app)
        co_return;
    co_await m_scope(tools().refreshUsage());
    co_await tools().refreshSessions();
}

void AppModel::decideStage()
{
    if (stage.value() != Stage::pending)
        return;
    const auto names = Lists::mapped(runtime().terminals().values(), &RuntimeTerminal::name);
    const bool signedIn = cloud().signedIn();
    stage = FirstRun::decide(settings().onboardingCompletedAt.isStored(), signedIn, runtime().phase(), names);
    m_welcomeBeforeSignIn = stage.value() == Stage::welcome && !m_signInKnown;
    if (stage.value() == Stage::app && (runtime().phase() == RuntimeStore::Phase::ready || signedIn))
        settings().onboardingCompletedAt.setValue(Dates::now());
}

void AppModel::setActive(bool active)
{
    const bool returned = active && !m_active.value();
    m_active = active;
    refreshWatching();
    if (returned && m_started)
        launch(cloud().refresh());
}

void AppModel::setMode(Mode mode)
{
    m_mode = mode;
    refreshWatching();
}

void AppModel::setSelection(const std::optional<Selection>& target)
{
    const auto selection = target ? std::optional(shownAs(*target)) : std::nullopt;
    const bool pageStays = mode() == Mode::grid || mode() == Mode::worktrees || mode() == Mode::usage;
    const bool isNew = selection && selection != m_selection.value();
    m_selection = selection;
    setMode(isNew && !pageStays ? Mode::focus : mode());
}

void AppModel::setRelayDraft(const std::optional<RelayDraft>& draft)
{
    m_relayDraft = draft;
    if (draft)
        setMode(Mode::relays);
}

void AppModel::setRunOn(const std::optional<cloud::Computer>& computer)
{
    m_runOn = computer;
    if (computer)
        setMode(Mode::runSession);
}

void AppModel::refreshWatching()
{
    runtime().setWatching(active() && mode() == Mode::focus ? selected(Selection::Kind::terminal) : std::nullopt);
}

void AppModel::attempt(Task<> work)
{
    m_scope.launch(std::move(work), noticeHandler());
}

void AppModel::attempt(const std::function<void()>& work)
{
    try {
        work();
    } catch (const Failure& failure) {
        notice = describe(failure);
    }
}

void AppModel::checkForUpdates()
{
    m_scope.run(updater().check(), [this] { showUpdateResult = true; });
}

void AppModel::restartToUpdate()
{
    updater().restartToUpdate();
    if (const Updater::State state = updater().state(); state.kind == Updater::State::Kind::failed)
        notice = state.text;
}

FailureHandler AppModel::noticeHandler()
{
    return [this](const QString& message) { notice = message; };
}

} // namespace lumvane
