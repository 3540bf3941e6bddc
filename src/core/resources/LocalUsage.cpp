/*
 * Finds the agents and servers that run on this computer and works out what they cost and which
 * folders they belong to. sight() gathers the raw processes, ports, commands and containers;
 * Sightings shares such a pass among callers; make() turns it into a LocalUsage with each caller's
 * own known tools. measure() then fills in processor time and memory, after which payers() and
 * load() divide them among folders. Family, which follows parent ids upwards, underlies nearly all
 * of this.
 */
#include "core/resources/LocalUsage.h"

#include "base/Lists.h"
#include "base/Paths.h"
#include "base/ThreadRule.h"
#include "core/history/ProjectScan.h"

#include <QCoreApplication>

#include <future>
#include <mutex>
#include <set>

namespace lumvane {
namespace {

using Pid = LocalUsage::Pid;
using Rows = QMap<Pid, LocalUsage::Row>;
using Ports = QMap<Pid, QList<int>>;

constexpr std::chrono::milliseconds cpuInterval{500};

// Who started whom. Ids are reused while the rows are read, so they may even form a ring.
class Family {
public:
    explicit Family(const Rows& rows)
        : m_rows(rows)
    {
    }

    // Nearest first.
    QList<Pid> ancestors(Pid pid) const
    {
        // The chain starts with the process itself so that a ring is noticed on coming back to it.
        // If 5 and 7 name each other as parent, the ancestors of 5 are just 7. A process without a
        // row has none.
        QList<Pid> chain{pid};
        for (auto row = m_rows.find(pid); row != m_rows.end();) {
            row = m_rows.find(row->parent);
            if (row == m_rows.end() || chain.contains(row.key()))
                break;
            chain.append(row.key());
        }
        return chain.sliced(1);
    }

    // The memory of each process together with its descendants.
    QHash<Pid, qint64> treeBytes() const
    {
        // If 10 holds 100 bytes, its child 11 holds 50 and that one's child 12 holds 25, the sums
        // are 175, 75 and 25. Totals of nested processes overlap, so they mustn't be added up.
        QHash<Pid, qint64> bytes;
        for (const auto& [pid, row] : m_rows.asKeyValueRange()) {
            bytes[pid] += row.bytes;
            for (const Pid each : ancestors(pid))
                bytes[each] += row.bytes;
        }
        return bytes;
    }

private:
    // A reference, so the rows must outlive this object. measure() relies on it: it fills in the
    // rows' memory after making the family and then sums it.
    const Rows& m_rows;
};

// The processes of Claude Code, Codex and OpenCode, the agents whose cost the project pages show, also one that another
// started.
QMap<Pid, QString> agentTools(const Rows& rows, const QHash<Pid, QString>& knownTools)
{
    static const QStringList agentNames{"claude", "codex", "opencode"};
    QMap<Pid, QString> tools;
    for (const auto& [pid, row] : rows.asKeyValueRange()) {
        // A name that the caller knows wins over the program's, even when it isn't one of the
        // agents.
        if (const QString name = knownTools.value(pid, Paths::lastComponent(row.path)); agentNames.contains(name))
            tools.insert(pid, name);
    }
    return tools;
}

// Gathers the ports under the furthest ancestor, short of an agent, that also listens from the same folder.
QMap<Pid, std::set<int>> portsByRoot(const Rows& rows, const Ports& ports, const QMap<Pid, QString>& tools)
{
    QMap<Pid, std::set<int>> gathered;
    for (const auto& [pid, own] : ports.asKeyValueRange()) {
        if (!rows.contains(pid) || tools.contains(pid))
            continue;
        Pid root = pid;
        // The walk goes on past ancestors that don't qualify. If 40 and its grandparent 20 listen
        // from the same folder and the process between them doesn't listen, the ports of both go
        // to 20.
        for (const Pid ancestor : Family(rows).ancestors(pid)) {
            if (tools.contains(ancestor))
                break;
            if (ports.contains(ancestor) && rows[ancestor].directory == rows[pid].directory)
                root = ancestor;
        }
        // The set sorts the ports and drops those that parent and child both listen on.
        gathered[root].insert(own.begin(), own.end());
    }
    return gathered;
}

// The processes as one pass finds them, before what a caller knows of them is added.
struct Sighting {
    Ports ports;
    Rows rows;
    QHash<Pid, QString> commands;
    std::optional<LocalUsage::Containers> containers;
};

Sighting sight()
{
    Sighting sighting;
    // Before the rows, so that every listener that still lives has one.
    sighting.ports = Processes::listeningPorts();
    sighting.rows = Processes::places();
    // No rows means that the pass found nothing to go by, which fromSighting() reports as no usage
    // at all.
    if (sighting.rows.isEmpty())
        return sighting;
    // Only listeners are asked for their arguments, since commands serve only to name servers.
    for (const Pid pid : sighting.ports.keys())
        sighting.commands.insert(pid, Processes::arguments(pid).value_or(QStringList()).join(u' '));
    sighting.containers = LocalUsage::docker();
    return sighting;
}

// The latest pass over the processes, which those who ask while it is taken wait for rather than take their own.
class Sightings {
public:
    static Sightings& instance()
    {
        static Sightings sightings;
        return sightings;
    }

    // With `reuse`, joins a pass under way or takes one finished within the reuse period. Without
    // it, always begins a new pass, which later callers may then share.
    Sighting get(bool reuse)
    {
        std::unique_lock lock(m_mutex);
        const auto now = std::chrono::steady_clock::now();
        if (reuse && m_latest.valid() && (m_taking || now - m_finished < m_reuse)) {
            const auto latest = m_latest;
            // The wait must happen unlocked, as the thread that takes the pass needs the mutex to
            // finish it.
            lock.unlock();
            return latest.get();
        }
        std::promise<Sighting> promise;
        // Published before the pass begins, so that callers arriving meanwhile find something to
        // wait for.
        m_latest = promise.get_future().share();
        m_taking = true;
        const int pass = ++m_passes;
        lock.unlock();

        // Only the newest pass says when the latest was finished, as an older one may end after it began.
        const auto finish = [&] {
            const std::scoped_lock finished(m_mutex);
            if (pass == m_passes) {
                m_taking = false;
                m_finished = std::chrono::steady_clock::now();
            }
        };
        try {
            Sighting sighting = sight();
            // Comes before the value is set, so that those who wake already find the pass marked
            // as finished.
            finish();
            promise.set_value(sighting);
            return sighting;
        } catch (...) {
            // A failure is shared like a result: those waiting, and callers who reuse the pass,
            // get the same exception.
            finish();
            promise.set_exception(std::current_exception());
            throw;
        }
    }

    void reuseFor(std::chrono::milliseconds period)
    {
        const std::scoped_lock lock(m_mutex);
        m_reuse = period;
    }

    int passes()
    {
        const std::scoped_lock lock(m_mutex);
        return m_passes;
    }

private:
    std::mutex m_mutex;
    std::shared_future<Sighting> m_latest;
    bool m_taking = false;
    std::chrono::steady_clock::time_point m_finished;
    std::chrono::milliseconds m_reuse{2000};
    int m_passes = 0;
};

// Known tools differ between callers, so they are applied here rather than kept in the shared
// sighting.
std::optional<LocalUsage> fromSighting(const Sighting& sighting, const QHash<Pid, QString>& knownTools)
{
    if (sighting.rows.isEmpty())
        return {};
    return LocalUsage::make(sighting.rows, knownTools, sighting.ports, sighting.commands, sighting.containers);
}

} // namespace

LocalUsage::Meter LocalUsage::processMeter()
{
    return {[] { return Processes::busy(cpuInterval); }, &Processes::memory};
}

std::optional<LocalUsage> LocalUsage::now(const QHash<Pid, QString>& knownTools)
{
    CALLED_ON(worker);
    return fromSighting(Sightings::instance().get(true), knownTools);
}

std::optional<LocalUsage> LocalUsage::current(const QHash<Pid, QString>& knownTools)
{
    CALLED_ON(worker);
    return fromSighting(Sightings::instance().get(false), knownTools);
}

void LocalUsage::reusePassesFor(std::chrono::milliseconds period)
{
    Sightings::instance().reuseFor(period);
}

int LocalUsage::passesTaken()
{
    return Sightings::instance().passes();
}

void LocalUsage::measure(const QStringList& folders, const Meter& meter)
{
    const auto cpu = meter.cpu();
    // Rests on the agents and servers that make() found.
    const auto counted = payers(folders);
    const auto agentIds = Lists::mapped(agents, &AgentProcess::id);
    const QSet<Pid> agentSet(agentIds.begin(), agentIds.end());
    const Family family(rows);
    QList<Pid> weighed;
    for (const Pid pid : rows.keys()) {
        const auto isAgent = [&](Pid each) { return agentSet.contains(each); };
        // Descendants of an agent are weighed even outside the folders, because the agent's total
        // includes them.
        if (counted.contains(pid) || isAgent(pid) || std::ranges::any_of(family.ancestors(pid), isAgent))
            weighed.append(pid);
    }
    const auto bytes = meter.bytes(weighed);
    for (auto [pid, row] : rows.asKeyValueRange()) {
        row.cpu = cpu.value(pid);
        // A process that wasn't weighed, or has no figure, gets 0.
        row.bytes = bytes.value(pid);
    }
    // Must follow the loop above, or the sums would be of the old figures.
    const auto treeBytes = family.treeBytes();
    for (AgentProcess& agent : agents)
        agent.bytes = treeBytes.value(agent.id);
    for (LocalServer& server : servers)
        server.bytes = treeBytes.value(server.id);
    // The order by memory has to be made anew now that the figures have changed. Servers are
    // sorted by port, so theirs still holds.
    std::ranges::stable_sort(agents, std::greater(), &AgentProcess::bytes);
    measured = true;
}

LocalUsage LocalUsage::make(const Rows& rows, const QHash<Pid, QString>& knownTools, const Ports& ports,
                            const QHash<Pid, QString>& commands, const std::optional<Containers>& containers)
{
    const Family family(rows);
    const auto bytes = family.treeBytes();
    const auto tools = agentTools(rows, knownTools);
    const auto outermostAgentAbove = [&](Pid pid) -> std::optional<Pid> {
        const auto above = Lists::filtered(family.ancestors(pid), [&](Pid each) { return tools.contains(each); });
        // Ancestors come nearest first, so the last agent is the outermost. If claude started
        // codex and that started a server, the server belongs to claude, and codex isn't listed by
        // itself.
        return above.isEmpty() ? std::nullopt : std::optional(above.last());
    };

    LocalUsage usage{.rows = rows, .containers = containers};
    for (const auto& [pid, tool] : tools.asKeyValueRange()) {
        if (!outermostAgentAbove(pid))
            usage.agents.append({pid, tool, bytes[pid], rows[pid].directory});
    }
    std::ranges::stable_sort(usage.agents, std::greater(), &AgentProcess::bytes);

    const auto roots = portsByRoot(rows, ports, tools);
    for (const auto& [pid, listening] : roots.asKeyValueRange()) {
        const auto agent = outermostAgentAbove(pid);
        const bool fromTerminal =
            std::ranges::any_of(family.ancestors(pid), [&](Pid each) { return rows[each].hasTerminal; });
        usage.servers.append({
            .id = pid,
            .name = serverName(commands[pid], rows[pid].path),
            .ports = QList<int>(listening.begin(), listening.end()),
            .bytes = bytes[pid],
            .directory = rows[pid].directory,
            .agent = agent,
            .background = !agent && !fromTerminal,
        });
    }
    // The ports come from a sorted set, so the first is the lowest.
    std::ranges::stable_sort(usage.servers, {}, [](const LocalServer& server) { return server.ports.value(0); });
    return usage;
}

QHash<LocalUsage::Pid, QString> LocalUsage::payers(const QStringList& folders) const
{
    // Remembers the answer for each directory, also that no folder holds it, as many processes
    // share one.
    QHash<QString, std::optional<QString>> byDirectory;
    const auto folderOf = [&](Pid pid) {
        const QString directory = rows[pid].directory.value_or("");
        if (!byDirectory.contains(directory))
            byDirectory.insert(directory, folder(directory, folders));
        return byDirectory.value(directory);
    };
    const auto ownerIds = Lists::mapped(agents, &AgentProcess::id) + Lists::mapped(servers, &LocalServer::id);
    const QSet<Pid> owners(ownerIds.begin(), ownerIds.end());

    const Family family(rows);
    QHash<Pid, QString> found;
    for (const Pid pid : rows.keys()) {
        // What an agent or server starts is its cost, wherever it works.
        const auto chain = QList{pid} + family.ancestors(pid);
        // The nearest agent or server that works in one of the folders decides; failing that, the
        // process itself, then its nearest ancestor that does. A child working in /b of an agent
        // in /a thus counts for /a.
        const auto ownersFirst = Lists::filtered(chain, [&](Pid each) { return owners.contains(each); }) + chain;
        if (const auto payer = Lists::first(ownersFirst, folderOf))
            found.insert(pid, *folderOf(*payer));
    }
    return found;
}

QMap<QString, Load> LocalUsage::load(const QStringList& folders) const
{
    const auto counted = payers(folders);
    QMap<QString, Load> loads;
    for (const auto& [pid, row] : rows.asKeyValueRange()) {
        if (const auto payer = counted.find(pid); payer != counted.end()) {
            // A folder gets an entry with its first process, so folders where nothing runs are
            // missing from the result.
            Load& total = loads[*payer];
            total = total + Load{row.cpu, row.bytes};
        }
    }
    return loads;
}

// Adds up every process, including those outside any folder. The figures are percentages of one
// core, so the sum can pass 100.
double LocalUsage::cpu() const
{
    double total = 0;
    for (const Row& row : rows)
        total += row.cpu;
    return total;
}

QSet<QString> LocalUsage::occupied(const QStringList& folders) const
{
    const auto self = Pid(QCoreApplication::applicationPid());
    const Family family(rows);
    // What we run has no terminal, as the user's shells and what they start have.
    const auto isOurs = [&](Pid pid, const Row& row) {
        return pid == self || (!row.hasTerminal && family.ancestors(pid).contains(self));
    };
    QSet<QString> found;
    for (const auto& [pid, row] : rows.asKeyValueRange()) {
        if (isOurs(pid, row))
            continue;
        // The rows are as old as this snapshot, while the open files are read during the call.
        for (const QString& path : QStringList{row.directory.value_or("")} + Processes::openFiles(pid)) {
            if (const auto inside = folder(path, folders))
                found.insert(*inside);
        }
    }
    return found;
}

QSet<QString> LocalUsage::projectFolders() const
{
    QSet<QString> projects;
    for (const auto& directory :
         Lists::mapped(agents, &AgentProcess::directory) + Lists::mapped(servers, &LocalServer::directory)) {
        if (const auto root = directory ? ProjectScan::root(*directory, Paths::home()) : std::nullopt)
            projects.insert(*root);
    }
    return projects;
}

// The first entry with a pattern in the command's start gives the name: "node
// /a/node_modules/.bin/vite --port 3000" is "Vite". Otherwise the program's file name is used.
QString LocalUsage::serverName(const QString& command, const QString& path)
{
    static const std::pair<QString, QStringList> known[] = {
        {"Next.js", {"next-server", "/next/dist/", "/.bin/next"}},
        {"Vite", {"/vite/bin/", "/.bin/vite"}},
        {"Wrangler", {"/wrangler", "/workerd"}},
        {"Storybook", {"/storybook/"}},
        {"Expo", {"/expo/bin/", "/.bin/expo"}},
        {"Postgres", {"postgres"}},
        {"Redis", {"redis-server"}},
        {"Python web server", {"http.server"}},
    };
    // Only the first four words count, so that a later argument that happens to contain a pattern
    // doesn't name the server.
    const QString start = command.split(u' ', Qt::SkipEmptyParts).mid(0, 4).join(u' ');
    for (const auto& [name, patterns] : known) {
        if (std::ranges::any_of(patterns, [&](const QString& pattern) { return start.contains(pattern); }))
            return name;
    }
    return Paths::lastComponent(path);
}

std::optional<QString> LocalUsage::folder(const std::optional<QString>& path, const QStringList& folders)
{
    std::optional<QString> innermost;
    for (const QString& each : folders) {
        // The slash keeps /a/bc from counting as inside /a/b. The folders must therefore be given
        // without one at the end.
        const bool holds = path && (*path == each || path->startsWith(each + '/'));
        // Folders that hold the same path lie within each other, so the longest is the innermost:
        // of /p and /p/w, the path /p/w/src gets /p/w.
        if (holds && (!innermost || each.size() > innermost->size()))
            innermost = each;
    }
    return innermost;
}

} // namespace lumvane
