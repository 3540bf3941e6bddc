#include "app/cloud/RemoteSessions.h"

#include "app/computer/KeepAwake.h"
#include "base/LumvaneHome.h"
#include "base/Strings.h"
#include "base/Subprocess.h"
#include "base/Watch.h"
#include "core/agents/RuntimeStore.h"

namespace lumvane {
namespace {

constexpr Duration checkInterval = 60s;
constexpr Duration linkTimeout = 900s;

using MaybeOutput = std::optional<Subprocess::Output>;

Task<MaybeOutput> setBackgroundUp(const QString& cli, bool on, const Environment& environment)
{
    return attempt(Subprocess::runAsync(cli, {"set", "--background-up", on ? "on" : "off"},
                                        {.environment = environment, .timeout = 30s}));
}

} // namespace

RemoteSessions::RemoteSessions(RuntimeStore& runtime, KeepAwake& keepAwake)
    : m_runtime(runtime)
    , m_keepAwake(keepAwake)
{
}

void RemoteSessions::start()
{
    m_keepAwake.takingSessions = [this] { return m_runtime.takesSessions(); };
    m_keepAwake.agentsWorking = [this] {
        return std::ranges::any_of(m_runtime.agents(),
                                   [this](const auto& agent) { return m_runtime.phase(agent) == AgentPhase::working; });
    };
    m_keepAwake.start();

    m_poller.start(checkInterval, [this] { return ensureRunner(); }, Poller::First::afterInterval);
    onChange(
        &m_watches, [this] { return m_runtime.phase(); },
        [this](const RuntimeStore::Phase& phase) {
            if (phase == RuntimeStore::Phase::ready)
                m_poller.trigger();
            else
                launch(refresh());
        },
        Initially::call);
}

Task<> RemoteSessions::refresh()
{
    m_check = co_await m_scope(background([environment = m_runtime.environment(), running = m_runtime.takesSessions()] {
        return BackgroundUp::read(LumvaneHome::url(), environment, running);
    }));
}

Task<> RemoteSessions::ensureRunner()
{
    co_await refresh();
    co_await m_scope(m_runtime.ensureBackgroundUp());
    m_keepAwake.tick();
}

void RemoteSessions::setTakeSessions(bool on)
{
    if (const auto cli = BackgroundUp::findCLI(m_runtime.environment()))
        launch(switchRunner(*cli, on));
}

Task<> RemoteSessions::switchRunner(QString cli, bool on)
{
    const MaybeOutput output = co_await m_scope(setBackgroundUp(cli, on, m_runtime.environment()));
    if ((!output || output->status != 0) && onNotice)
        onNotice(QString("Couldn't turn taking sessions %1: %2")
                     .arg(on ? "on" : "off", output ? output->stderr : "lumvane set failed"));
    co_await ensureRunner();
}

void RemoteSessions::setUpRemoteSessions()
{
    if (remoteSetup().running())
        return;
    const auto fail = [this](const QString& message) { m_setup = RemoteSetup{RemoteSetup::failed, message}; };
    if (const auto cli = BackgroundUp::findCLI(m_runtime.environment()))
        m_scope.run(setUp(*cli), [this] { m_setup = RemoteSetup(); }, fail);
    else
        fail("Install the lumvane command first: npm install -g lumvane");
}

// Only the link decides, not how the command ended.
Task<> RemoteSessions::link(QString cli)
{
    m_setup = RemoteSetup{RemoteSetup::linking};
    const MaybeOutput output = co_await m_scope(attempt(
        Subprocess::runAsync(cli, {"login", "--no-repo"},
                             {.environment = m_runtime.environment(), .timeout = linkTimeout}, m_scope.token())));
    if (!co_await m_scope(background(LumvaneHome::linkedMachineID)))
        throw Failure(Strings::nonEmpty(output ? output->stderr.trimmed() : QString())
                          .value_or("This computer wasn't linked. Try again, and press Allow in the browser."));
}

Task<> RemoteSessions::setUp(QString cli)
{
    // Under way from the start, while the link is read off the main thread.
    m_setup = RemoteSetup{RemoteSetup::finishing};
    if (!co_await m_scope(background(LumvaneHome::linkedMachineID)))
        co_await link(cli);
    m_setup = RemoteSetup{RemoteSetup::finishing};
    co_await m_scope(setBackgroundUp(cli, true, m_runtime.environment()));

    KeepAwakePolicy policy = m_keepAwake.policy();
    if (policy.mode == KeepAwakePolicy::Mode::off)
        policy.mode = KeepAwakePolicy::Mode::whileTakingSessions;
    policy.onlyOnPower = true;
    m_keepAwake.setPolicy(policy);
    if (!policy.lidClosed)
        co_await m_scope(m_keepAwake.enableLid());
    co_await ensureRunner();
    if (const auto refusal = m_keepAwake.lidError())
        throw Failure(*refusal);
    if (!m_keepAwake.policy().lidClosed)
        throw Failure(
            "Sessions run while the lid is open. To keep them going with it closed, allow the password prompt.");
}

bool RemoteSessions::remoteReady() const
{
    const KeepAwakePolicy policy = m_keepAwake.policy();
    return check().linked && !check().off && policy.lidClosed && policy.mode != KeepAwakePolicy::Mode::off;
}

} // namespace lumvane
