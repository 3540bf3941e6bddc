/*
 * Carries out each setup in a runtime terminal of its own. `run` starts it, `open` waits for the
 * shell to settle and types the command, and the poller's passes then follow it until it has
 * ended. `m_setups` and `m_opening` are keyed by the tool's id, so a tool has one setup at a time.
 * A setup can be closed during a wait, so the coroutines use `current` to compare terminal
 * addresses before they go on with it.
 */
#include "app/tools/ToolSetups.h"

#include "base/Strings.h"
#include "base/Watch.h"
#include "core/agents/RuntimeStore.h"
#include "core/setup/FirstRun.h"

namespace lumvane {
namespace {

using Setup = ToolSetups::Setup;
using Status = CodingAgent::Status;
using enum Setup::Step;

constexpr Duration passInterval = 2s;
constexpr Duration quietInterval = 400ms;
constexpr int mostQuietReads = 30;
constexpr int linesRead = 400;

QString command(const Setup& setup)
{
    // Signing in isn't wrapped in `reporting`, because `follow` judges it by the tool's status and
    // not by an exit status. Without a command of its own, the agent's id is typed.
    if (setup.step == signIn)
        return setup.agent.signInCommand.value_or(setup.agent.id);
    return CodingAgent::reporting(setup.step == install ? setup.agent.installCommand : setup.before.updateCommand);
}

// Only a Failure is passed over: a cancellation means that the runtime's store is gone.
Task<> discard(RuntimeStore& runtime, QString address)
{
    try {
        co_await runtime.stop(address);
    } catch (const Failure&) {
    }
    co_await attempt(runtime.remove(address));
}

// A terminal that arrives when nobody waits for it any more is ended again.
Task<QString> startTerminal(RuntimeStore& runtime, CancelToken token)
{
    const QString address = co_await runtime.start(NewAgent{.name = FirstRun::setupTerminal});
    if (token.cancelled())
        launch(discard(runtime, address));
    co_return QString(address);
}

} // namespace

ToolSetups::ToolSetups(RuntimeStore& runtime, ToolsStore& tools)
    : m_runtime(runtime)
    , m_tools(tools)
{
    watchSetups();
}

ToolSetups::~ToolSetups()
{
    // Launched outside `m_scope` and given only the runtime, so that the ending of the terminals
    // outlives this object.
    for (const Setup& each : m_setups.value())
        launch(discard(m_runtime, each.address));
}

std::optional<Setup> ToolSetups::setup(const QString& id) const
{
    return m_setups.value().contains(id) ? std::optional(m_setups.value()[id]) : std::nullopt;
}

std::optional<QString> ToolSetups::error(const QString& id) const
{
    return Strings::nonEmpty(m_errors.value().value(id));
}

bool ToolSetups::canRun(const QString& id) const
{
    return m_runtime.phase() == RuntimeStore::Phase::ready && !m_opening.value().contains(id);
}

void ToolSetups::run(const CodingAgent& agent, Setup::Step step)
{
    const QString id = agent.id;
    // A tool whose state hasn't been read yet is refused too: that state is kept as `before`,
    // which supplies the update command and is compared with later.
    if (!m_tools.states().contains(id) || setup(id) || m_opening.value().contains(id))
        return;
    modify(m_opening, [&](auto& ids) { ids.insert(id); });
    modify(m_errors, [&](auto& errors) { errors.remove(id); });

    const auto opened = [=, this] { modify(m_opening, [&](auto& ids) { ids.remove(id); }); };
    // Only a sign-in shows its terminal from the start; the others stay hidden until they ask
    // something or fail.
    m_scope.run(open({agent, {}, step, m_tools.states().value(id), step == signIn}), opened,
                [=, this](const QString& failure) {
                    modify(m_errors, [&](auto& errors) { errors[id] = failure; });
                    // The terminal may have been stored before the failure, and is then ended
                    // here. If none was, this does nothing.
                    close(id);
                    opened();
                });
}

void ToolSetups::toggleTerminal(const QString& id)
{
    if (auto now = setup(id)) {
        now->shown = !now->shown;
        store(*now);
    }
}

void ToolSetups::close(const QString& id)
{
    if (const auto ended = setup(id)) {
        // Removed first, so that `current` is false for a coroutine still waiting on this setup.
        modify(m_setups, [&](auto& setups) { setups.remove(id); });
        launch(discard(m_runtime, ended->address));
        watchSetups();
    }
}

Task<> ToolSetups::open(Setup setup)
{
    setup.address = co_await m_scope(startTerminal(m_runtime, m_scope.token()));
    store(setup);
    watchSetups();
    co_await whenQuiet(setup);
    if (current(setup))
        co_await m_scope(m_runtime.send(setup.address, command(setup), true));
}

// A shell that is still starting may swallow what is typed.
Task<> ToolSetups::whenQuiet(Setup setup)
{
    QString previous;
    // Quiet means the same text, not empty, in two reads running; a failed read counts as empty.
    // After 30 reads, with 30 × 400 ms = 12 s of delays, the command is typed all the same.
    for (int count = 0; count < mostQuietReads && current(setup); ++count) {
        co_await m_scope.delay(quietInterval);
        const QString text = (co_await screen(setup.address, 0)).trimmed();
        if (!text.isEmpty() && text == previous)
            co_return;
        previous = text;
    }
}

Task<QString> ToolSetups::screen(QString address, int lines)
{
    co_return (co_await m_scope(attempt(m_runtime.read(address, lines)))).value_or(QString());
}

bool ToolSetups::current(const Setup& earlier) const
{
    const auto now = setup(earlier.agent.id);
    return now && now->address == earlier.address;
}

void ToolSetups::store(const Setup& setup)
{
    modify(m_setups, [&](auto& setups) { setups[setup.agent.id] = setup; });
}

void ToolSetups::watchSetups()
{
    if (m_poller.active())
        m_poller.trigger();
    else
        m_poller.start(passInterval, [this] { return pass(); });
}

// The last pass is one that began after the last setup had ended, so that its outcome is seen.
Task<> ToolSetups::pass()
{
    const bool last = m_setups.value().isEmpty();
    co_await m_scope(m_tools.refresh());
    // A copy of the ids, as `follow` may close setups while the loop runs.
    const QStringList ids = m_setups.value().keys();
    // If the only setup is closed during the refresh, `last` is still false and one more pass
    // follows. A setup begun during the refresh keeps the poller going.
    if (last && ids.isEmpty())
        m_poller.stop();
    for (const QString& id : ids)
        co_await follow(id);
}

Task<> ToolSetups::follow(QString id)
{
    const auto followed = setup(id);
    // A failed setup keeps its terminal until it is closed, and isn't judged again.
    if (!followed || followed->failed)
        co_return;
    if (followed->step == signIn) {
        // Only a change to ready ends a sign-in: with a tool that was ready before, the terminal
        // stays until it is closed.
        if (m_tools.states().value(id).status == Status::ready && followed->before.status != Status::ready)
            close(id);
        co_return;
    }

    const QString text = co_await screen(followed->address, linesRead);
    const auto exitStatus = CodingAgent::finished(text);
    // The installer may have ended after this pass had looked for the tool.
    if (exitStatus && followed->step == install)
        co_await m_scope(m_tools.refresh());
    if (!current(*followed))
        co_return;

    // Read again because `toggleTerminal` may have changed it during the waits; storing `followed`
    // would undo that. The check above ensures that there is one.
    Setup now = *setup(id);
    if (exitStatus) {
        judge(now, *exitStatus);
        co_return;
    }
    const bool asking = CodingAgent::asking(text);
    // Shown only as the asking begins, so a terminal that the user hides stays hidden while the
    // same question stands.
    now.shown |= asking && !now.asking;
    now.asking = asking;
    store(now);
}

void ToolSetups::judge(Setup setup, int exitStatus)
{
    const Status status = m_tools.states().value(setup.agent.id).status;
    // An install is judged by whether the tool is there, whatever the exit status: an installer
    // that ends with 1 but leaves the tool found has succeeded. An update that ends with 1 has
    // failed.
    if (setup.step == install ? status == Status::missing : exitStatus != 0) {
        setup.failed = setup.shown = true;
        store(setup);
        return;
    }
    // Has to come before `run`, which does nothing while the tool still has a setup.
    close(setup.agent.id);
    if (setup.step == install && status != Status::ready)
        run(setup.agent, signIn);
}

} // namespace lumvane
