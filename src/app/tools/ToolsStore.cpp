#include "app/tools/ToolsStore.h"

#include "base/Environment.h"
#include "base/Lists.h"
#include "base/LoginEnvironment.h"
#include "base/Paths.h"
#include "base/Settings.h"
#include "base/Strings.h"
#include "base/Watch.h"
#include "core/history/ProjectScan.h"
#include "core/hooks/Messages.h"
#include "core/usage/ToolUsage.h"

namespace lumvane {
namespace {

using Status = CodingAgent::Status;

Task<ToolsStore::State> readState(const CodingAgent& tool, const Environment& environment)
{
    return background([tool, environment] {
        return ToolsStore::State{.status = tool.status(environment),
                                 .version = tool.version(environment),
                                 .updateCommand = tool.updateCommandIn(environment)};
    });
}

} // namespace

bool ToolsStore::State::outdated() const
{
    return status != Status::missing && version && newest && Strings::compareNumerically(*version, *newest) < 0;
}

ToolsStore::ToolsStore(Clock clock)
    : m_clock(std::move(clock))
    , m_usageHistory(UsageHistory::load(UsageHistory::file()))
{
    // Settled once, so that adding a project later doesn't start reading the history unasked.
    settings().readsHistory.setValue(settings().readsHistory().value_or(!projects().isEmpty()));
}

Task<bool> ToolsStore::hasHistory() const
{
    return background([] { return ProjectScan::hasHistory(Paths::home(), processEnvironment()); });
}

// Refreshes may overlap, as when one starts while a click's own is under way: one that began before the last shown
// reading shows nothing, else a tool installed in between would vanish again.
Task<> ToolsStore::refresh()
{
    const quint64 started = ++m_refreshesStarted;
    const Environment login = co_await m_scope(background(LoginEnvironment::load));
    if (m_newest.isEmpty())
        m_scope.launch(lookUpNewest(login));

    std::vector<std::pair<QString, Task<State>>> readings;
    for (const CodingAgent& tool : CodingAgent::all())
        readings.emplace_back(tool.id, readState(tool, login));
    QHash<QString, State> states;
    for (auto& [id, reading] : readings)
        states[id] = co_await m_scope(std::move(reading));
    const bool antigravityInstalled = co_await m_scope(background(Messages::antigravityInstalled));
    if (started < m_refreshShown)
        co_return;
    m_refreshShown = started;
    m_antigravityInstalled = antigravityInstalled;
    publish(states);
}

Task<bool> ToolsStore::endedForWantOfTool(RuntimeTerminal terminal) const
{
    constexpr qint64 commandNotFound = 127;
    if (terminal.live() || terminal.machine() || terminal.exitCode != commandNotFound)
        co_return false;
    const CodingAgent tool = CodingAgent::of(terminal.tool());
    co_return co_await background([tool] { return !tool.find(LoginEnvironment::load()); });
}

Task<std::optional<AgentPermissions>> ToolsStore::permissions(Environment environment,
                                                              std::optional<QString> helper) const
{
    return background([environment, helper] { return AgentPermissions::read({}, environment, helper); });
}

Task<> ToolsStore::lookUpNewest(Environment environment)
{
    // Until one version is known, every refresh asks again, so lookups can overlap: the version that comes last counts.
    // One that finds none keeps what another found, as the registry may have been slow or down for it.
    for (const CodingAgent& tool : CodingAgent::all()) {
        if (const auto version = co_await m_scope(tool.newestVersion(environment, m_scope.token())))
            m_newest[tool.id] = *version;
    }
    publish(states());
}

void ToolsStore::publish(QHash<QString, State> states)
{
    for (auto [id, state] : states.asKeyValueRange())
        state.newest = Strings::nonEmpty(m_newest.value(id));
    m_states = states;
}

QList<CodingAgent> ToolsStore::withStatus(bool (*wanted)(Status)) const
{
    const auto known = states();
    return Lists::filtered(CodingAgent::all(), [&](const CodingAgent& tool) {
        return known.contains(tool.id) && wanted(known[tool.id].status);
    });
}

QList<CodingAgent> ToolsStore::found() const
{
    return ready() + withStatus([](Status status) { return status == Status::signIn; });
}

QList<CodingAgent> ToolsStore::available() const
{
    return withStatus([](Status status) { return status == Status::missing; });
}

QList<CodingAgent> ToolsStore::ready() const
{
    return withStatus(CodingAgent::canStart);
}

QList<CodingAgent> ToolsStore::needsCommandLine() const
{
    return Lists::filtered(available(), [this](const CodingAgent& tool) {
        // Its hooks' folder is its desktop app's.
        return tool.hooks == CodingAgent::Hooks::antigravity && m_antigravityInstalled.value();
    });
}

Task<> ToolsStore::refreshUsage()
{
    if (checkingUsage())
        co_return;
    m_checkingUsage = true;
    const Environment login = co_await m_scope(background(LoginEnvironment::load));
    const auto reports = co_await m_scope(ToolUsage::all(login, m_scope.token()));

    for (const auto& [tool, report] : reports.asKeyValueRange()) {
        if (report.plan)
            modify(m_plans, [&](auto& plans) { plans[tool] = *report.plan; });
    }
    for (const auto& [tool, report] : reports.asKeyValueRange())
        m_usageHistory.add(report.limits, tool);
    // Saved before the reading shows, and the next check waits for this write, so that an older history never lands
    // after a newer one.
    co_await m_scope(background([history = m_usageHistory] { history.save(UsageHistory::file()); }));

    QSet<QString> unread;
    for (const auto& [tool, report] : reports.asKeyValueRange()) {
        if (report.limits.isEmpty())
            unread.insert(tool);
    }
    m_usageUnread = unread;
    for (const auto& [tool, report] : reports.asKeyValueRange()) {
        if (!report.limits.isEmpty())
            modify(m_usage, [&](auto& usage) { usage[tool] = report.limits; });
    }
    m_usageAt = m_clock();
    m_checkingUsage = false;
}

std::optional<qint64> ToolsStore::fullest() const
{
    const QDateTime now = m_clock();
    std::optional<qint64> highest;
    for (const QList<UsageLimit>& limits : m_usage.value()) {
        for (const UsageLimit& limit : limits) {
            if (!limit.resets || *limit.resets > now)
                highest = std::max(highest, std::optional(limit.percent));
        }
    }
    return highest;
}

} // namespace lumvane
