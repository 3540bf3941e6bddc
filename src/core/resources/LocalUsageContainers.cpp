/*
 * Lists the running Docker containers with their load and finds the worktree a container belongs
 * to. docker() runs `docker ps` and, if that gave containers, `docker stats`; parseContainers()
 * makes the records from the first output, and addStats() fills in processor and memory by
 * container id. worktree() then takes one such record and looks for its folder, or failing that
 * its project name, among the known repos.
 */
#include "base/Lines.h"

#include "base/Lists.h"
#include "base/Paths.h"
#include "base/Regex.h"
#include "base/Strings.h"
#include "base/ThreadRule.h"
#include "core/docker/DockerDisk.h"
#include "core/resources/LocalUsage.h"
#include "core/worktrees/WorktreeInventory.h"
#include "platform/DockerInstall.h"

#include <set>

namespace lumvane {
namespace {

QString labelTemplate(const QString& label)
{
    return "{{.Label \"" + label + "\"}}";
}

// From "0.0.0.0:8080->80/tcp, [::]:8080->80/tcp".
QList<int> publishedPorts(const QString& text)
{
    // Only what stands before an arrow holds a published port. The split returns at least one
    // piece, so there is one to remove, and a text without an arrow ends up with no ports.
    QStringList beforeArrows = text.split("->");
    beforeArrows.removeLast();
    std::set<int> ports;
    for (const QString& piece : std::as_const(beforeArrows)) {
        // Takes the number at the end of a piece: "80/tcp, [::]:8080" gives 8080. The set then
        // merges the IPv4 and IPv6 entries of one port and sorts the rest.
        static const Regex port(R"((?:\A|:)([+-]?[0-9]+):*\z)");
        bool read = false;
        if (const int number = port.capture(piece).value_or("").toInt(&read); read)
            ports.insert(number);
    }
    return {ports.begin(), ports.end()};
}

// The usage of "156.3MiB / 7.66GiB", which `docker stats` writes in binary units.
qint64 memoryBytes(const QString& text)
{
    static const Regex number(R"(\A[0-9.]*)");
    static const QHash<QString, double> factors{{"KiB", 1 << 10}, {"MiB", 1 << 20}, {"GiB", 1 << 30}};
    const QString usage = text.section(" / ", 0, 0);
    // "156.3MiB" becomes 156.3 * 1048576, cut to 163892428. An ending that isn't in the table
    // counts as plain bytes, so "512B" is 512.
    return qint64(number.match(usage).captured().toDouble() * factors.value(usage.right(3), 1));
}

} // namespace

std::optional<LocalUsage::Containers> LocalUsage::docker()
{
    CALLED_ON(worker);
    const auto tool = DockerInstall::tool();
    if (!tool)
        return {};
    const QString format = "{{.ID}}\t{{.Names}}\t{{.Image}}\t{{.Ports}}\t"
        + labelTemplate(DockerDisk::composeProjectLabel) + '\t' + labelTemplate(DockerDisk::composeFolderLabel);
    const auto listing = WorktreeInventory::output(*tool, {"ps", "--format", format}, 10s);
    // No answer from Docker is nothing, while an empty list means that no container runs.
    if (!listing)
        return {};
    const Containers running = parseContainers(*listing);
    if (running.isEmpty())
        return running;
    const auto statistics = WorktreeInventory::output(
        *tool, {"stats", "--no-stream", "--format", "{{.ID}}\t{{.CPUPerc}}\t{{.MemUsage}}"}, 15s);
    // Without statistics the containers are still returned, just without their load.
    return addStats(statistics.value_or(""), running);
}

LocalUsage::Containers LocalUsage::parseContainers(const QString& listing)
{
    Containers containers;
    for (const QString& line : Lines::split(listing)) {
        // The fields come in the order of the format in docker(). Empty ones, such as missing
        // labels, keep their place, so a complete line has exactly six.
        if (const QStringList fields = line.split(u'\t'); fields.size() == 6)
            containers.append({fields[0], fields[1], fields[2], publishedPorts(fields[3]), fields[4], fields[5]});
    }
    return containers;
}

LocalUsage::Containers LocalUsage::addStats(const QString& statistics, Containers containers)
{
    for (const QString& line : Lines::split(statistics)) {
        const QStringList fields = line.split(u'\t', Qt::SkipEmptyParts);
        // value(0) is empty for a line without fields, so the search may come before the count is
        // checked.
        const auto container = std::ranges::find(containers, fields.value(0), &LocalContainer::id);
        if (fields.size() != 3 || container == containers.end())
            continue;
        // The last character is the percent sign: "12.50%" reads as 12.5.
        container->cpu = Strings::decimal(fields[1].chopped(1)).value_or(0);
        container->bytes = memoryBytes(fields[2]);
    }
    return containers;
}

std::optional<QString> LocalUsage::worktree(const LocalContainer& container, const QList<WorktreeRepo>& repos)
{
    QStringList paths;
    for (const WorktreeRepo& repo : repos)
        paths += Lists::mapped(repo.entries, &WorktreeEntry::path);
    if (const auto origin = folder(WorktreeInventory::canonical(container.directory), paths))
        return origin;

    const auto namesake = Lists::first(repos, [&](const WorktreeRepo& repo) {
        return DockerDisk::isNamedAfter(container.project, Paths::lastComponent(repo.path));
    });
    // A match by name can't tell the worktrees of a repo apart, so it gives the first entry.
    return namesake && !namesake->entries.isEmpty() ? std::optional(namesake->entries.first().path) : std::nullopt;
}

} // namespace lumvane
