/*
 * Runs the cleanups one at a time and reports how each ended. A cleanup leaves at once when
 * `busy()`, and otherwise sets `m_work` through `progress` before it first waits, which keeps a
 * second one out. Its actions run on workers, through `step` for single items or `dockerWork` for
 * one whole operation, and a failure becomes a line in the tally instead of leaving the cleanup.
 * `finish` then clears `m_work` and publishes the result, and most cleanups end with a new scan if
 * the page is still watched.
 */
#include "app/projects/FolderSizes.h"
#include "app/projects/ProjectCleanupStore.h"
#include "base/Format.h"
#include "base/Lists.h"
#include "base/Paths.h"
#include "base/Watch.h"
#include "core/docker/DockerContainers.h"
#include "core/resources/LocalUsage.h"
#include "core/worktrees/WorktreeCleanup.h"

namespace lumvane {
namespace {

using Format::plural;

// Called inside the action given to `step`, so the throw counts as that item's failure and the
// loop goes on to the next.
void requireUnused(const WorktreeHealth& worktree, const QSet<QString>& used)
{
    if (used.contains(worktree.path))
        throw Failure(Paths::abbreviatingHome(worktree.path) + " was left as it is: it is in use now.");
}

} // namespace

// What a cleanup has achieved so far. The bytes are those that the scans reported, never measured afterwards.
struct ProjectCleanupStore::Tally {
    qint64 freed = 0;
    int succeeded = 0;
    QStringList failures = {};
};

Task<> ProjectCleanupStore::remove(QList<WorktreeHealth> confirmed, bool deleteBranches)
{
    if (busy() || !repo())
        co_return;
    const QString repository = repo()->path;
    // Sizes of any age will do. A worktree that was never measured counts as 0 bytes, so the sum
    // may be too low.
    const FolderSizes::Measurements sizes = m_sizes.measured();
    Tally tally;
    // With nothing that may go, no progress shows: the summary alone says so.
    if (std::ranges::none_of(confirmed, [this](const WorktreeHealth& each) { return removable(each); })) {
        finish(tally, plural(0, "worktree"));
        co_await rescan(&ProjectCleanupStore::scan);
        co_return;
    }
    // Must come before the wait for `inUseNow`: it is what makes `busy()` true.
    progress("Removing worktrees", {}, 0, confirmed.size());
    const QSet<QString> used = co_await inUseNow();
    for (qsizetype index = 0; index < confirmed.size(); ++index) {
        const WorktreeHealth& worktree = confirmed.at(index);
        // Asked again for each item, because a scan may have replaced the checkout while earlier
        // ones were removed.
        if (!removable(worktree))
            continue;
        progress("Removing worktrees", worktree.branch, index, confirmed.size());
        // The first value is true only if the record that the user confirmed already showed
        // changes or unpushed commits. Work that came later doesn't set it.
        const WorktreeCleanup::Removal how{worktree.changes > 0 || worktree.unpushed > 0, deleteBranches};
        const auto removal = [=] {
            requireUnused(worktree, used);
            WorktreeCleanup::remove(worktree, repository, how);
        };
        if (!co_await step(tally, worktree.branch, sizes[worktree.path].bytes, removal))
            continue;
        // The worktree leaves the page now, not at the next scan, which doesn't come when nobody
        // watches. Its build files and size go too, so that a new worktree at the same path is
        // measured afresh.
        modify(m_checkout, [&](Checkout& checkout) {
            checkout.worktrees.removeIf([&](const WorktreeHealth& each) { return each.path == worktree.path; });
        });
        modify(m_buildFiles, [&](auto& all) { all.remove(worktree.path); });
        m_sizes.forget(worktree.path);
    }
    finish(tally, plural(tally.succeeded, "worktree"));
    co_await rescan(&ProjectCleanupStore::scan);
}

Task<> ProjectCleanupStore::clearBuildFolders(QList<WorktreeHealth> worktrees)
{
    if (busy())
        co_return;
    // A copy from before the first wait: the folders to clear and the bytes to report come from
    // the same finding, even if a scan adds others meanwhile.
    const auto known = m_buildFiles.value();
    const auto skipped = [&](const WorktreeHealth& worktree) {
        return inUse(worktree.path) || known[worktree.path].folders.isEmpty();
    };
    Tally tally;
    if (std::ranges::all_of(worktrees, skipped)) {
        finish(tally, "build files");
        co_return;
    }
    progress("Clearing build files", {}, 0, worktrees.size());
    const QSet<QString> used = co_await inUseNow();
    for (qsizetype index = 0; index < worktrees.size(); ++index) {
        const WorktreeHealth& worktree = worktrees.at(index);
        const BuildFiles files = known[worktree.path];
        if (skipped(worktree))
            continue;
        progress("Clearing build files", worktree.branch, index, worktrees.size());
        const auto clearing = [=] {
            requireUnused(worktree, used);
            WorktreeCleanup::clearBuildFolders(files.folders);
        };
        if (!co_await step(tally, worktree.branch, files.bytes, clearing))
            continue;
        // An empty entry, not a removed one: `measureBuildFolders` takes it for measured, so a
        // walk that began before the clearing can't bring the old folders back.
        modify(m_buildFiles, [&](auto& all) { all[worktree.path] = {}; });
        m_sizes.forget(worktree.path);
    }
    finish(tally, "build files");
}

Task<> ProjectCleanupStore::remove(QList<DockerDisk::Stack> stacks, bool keepData)
{
    if (busy() || stacks.isEmpty())
        co_return;
    Tally tally;
    for (qsizetype index = 0; index < stacks.size(); ++index) {
        const DockerDisk::Stack& stack = stacks.at(index);
        progress(stacks.size() == 1 ? "Removing a Docker stack" : "Removing Docker stacks", stack.name, index,
                 stacks.size());
        // Data that stays isn't counted as freed: a stack of 900 MB with 600 MB of data gives 300
        // MB when the data is kept, and 900 MB otherwise. A failed stack doesn't stop the others.
        co_await step(tally, stack.name, stack.bytes() - (keepData ? stack.dataBytes() : 0),
                      [=] { DockerContainers().remove(stack, keepData); });
    }
    finish(tally, plural(tally.succeeded, "Docker stack"));
    co_await rescan(&ProjectCleanupStore::scanDocker);
}

Task<> ProjectCleanupStore::setRunning(DockerDisk::Stack stack, bool running)
{
    const QStringList ids = Lists::mapped(stack.containers, &DockerDisk::Container::id);
    // With no bytes to report, success leaves `done` as it was; only a failure is told. The busy
    // check is in `dockerWork`.
    return dockerWork(
        (running ? "Starting " : "Stopping ") + stack.name, std::nullopt,
        [ids, running](const DockerContainers& docker) { running ? docker.start(ids) : docker.stop(ids); });
}

Task<> ProjectCleanupStore::removeImages(QList<DockerDisk::Image> images)
{
    if (busy())
        co_return;
    progress(images.size() == 1 ? "Removing an image" : "Removing " + plural(images.size(), "image"),
             images.isEmpty() ? QString() : images.first().name());
    const QStringList ids = Lists::mapped(images, &DockerDisk::Image::id);
    const auto kept = co_await m_cleanups(attempt(background([ids] { return DockerContainers().removeImages(ids); })));

    Tally tally;
    // Leaves only the images that are gone. If the second of three images of 100, 200 and 50 MB is
    // kept, 150 MB count as freed and one failure is told. Without an answer from Docker, none
    // count.
    images.removeIf([&](const DockerDisk::Image& image) { return !kept || kept->contains(image.id); });
    tally.freed = Lists::sum(images, &DockerDisk::Image::uniqueBytes);
    if (!kept)
        tally.failures << "Docker isn't answering. Start it and try again.";
    else if (!kept->isEmpty())
        tally.failures << "Docker kept " + plural(kept->size(), "image") + ": a container still uses them.";
    finish(tally);
    co_await rescan(&ProjectCleanupStore::scanDocker);
}

Task<> ProjectCleanupStore::removeStopped(QList<DockerDisk::Container> containers, bool alsoImages)
{
    if (busy() || containers.isEmpty())
        co_return;
    // Worked out before the first removal, from the last scan, while the containers are still part
    // of it.
    QList<DockerDisk::Image> images =
        alsoImages && disk() ? disk()->imagesOnlyUsed(containers) : QList<DockerDisk::Image>();
    // Both loops share one count: with 3 containers and 2 images the images start at index 3 of 5.
    // The total stays the same when images drop out.
    const qsizetype total = containers.size() + images.size();
    Tally tally;
    for (qsizetype index = 0; index < containers.size(); ++index) {
        const DockerDisk::Container& container = containers.at(index);
        progress("Removing stopped containers", container.name, index, total);
        // A container that stays still needs its image, so that image is taken off the list.
        if (!co_await step(tally, container.name, container.bytes,
                           [=] { DockerContainers().removeContainer(container.id); }))
            images.removeIf([&](const DockerDisk::Image& image) { return image.matches(container.image); });
    }
    for (qsizetype index = 0; index < images.size(); ++index) {
        const DockerDisk::Image& image = images.at(index);
        progress("Removing unused images", image.name(), containers.size() + index, total);
        // One at a time, so that the bytes of each are counted only if it went. An image that
        // Docker keeps is passed over without a failure, and the summary counts containers alone.
        const auto kept =
            co_await m_cleanups(attempt(background([=] { return DockerContainers().removeImages({image.id}); })));
        if (kept && kept->isEmpty())
            tally.freed += image.uniqueBytes;
    }
    finish(tally, plural(tally.succeeded, "stopped container"));
    co_await rescan(&ProjectCleanupStore::scanDocker);
}

Task<> ProjectCleanupStore::removeVolumes(QList<DockerDisk::Volume> volumes)
{
    const QStringList names = Lists::mapped(volumes, &DockerDisk::Volume::name);
    return dockerWork("Removing " + (names.size() == 1 ? names.first() : plural(names.size(), "volume")),
                      Lists::sum(volumes, &DockerDisk::Volume::bytes),
                      [names](const DockerContainers& docker) { docker.removeVolumes(names); });
}

Task<> ProjectCleanupStore::clearBuildCache()
{
    // The figure of the last scan, read before the clearing. Without a scan nothing is counted and
    // no summary is shown.
    const auto freed = disk() ? std::optional(disk()->reclaimableBuildCache()) : std::nullopt;
    return dockerWork("Clearing Docker's build cache", freed, &DockerContainers::clearBuildCache);
}

Task<> ProjectCleanupStore::dockerWork(QString title, std::optional<qint64> freed,
                                       std::function<void(const DockerContainers&)> operation)
{
    if (busy())
        co_return;
    progress(title);
    Tally tally;
    try {
        // The client is made on the worker and inside the `try`, so a failure to make it is
        // reported like one of the operation. The bytes count only once the whole operation has
        // succeeded.
        co_await m_cleanups(background([=] { operation(DockerContainers()); }));
        tally.freed = freed.value_or(0);
    } catch (const std::exception& failure) {
        tally.failures << describe(failure).trimmed();
    }
    finish(tally);
    co_await rescan(&ProjectCleanupStore::scanDocker);
}

void ProjectCleanupStore::progress(const QString& title, const QString& detail, qsizetype index, qsizetype total)
{
    // `started` is carried over from the first call of a cleanup, so later steps change the title
    // and count but not the time from which `finish` measures.
    m_work = Work{title, detail, int(index), int(total), busy() ? work()->started : Dates::now()};
}

// The last scan can be a minute old, and an agent may have started since.
Task<QSet<QString>> ProjectCleanupStore::inUseNow()
{
    // Copied here, so the worker doesn't read the store's properties.
    const WorktreeRepo repository = repo().value_or(WorktreeRepo());
    co_return co_await m_cleanups(background(
        [repository] { return Checkout::worktreesInUse(repository, LocalUsage::current().value_or(LocalUsage())); }));
}

// Runs one item's action on a worker and counts its outcome.
Task<bool> ProjectCleanupStore::step(Tally& tally, QString item, qint64 bytes, std::function<void()> action)
{
    // `tally` is a reference into the caller's coroutine, so the caller has to await this task
    // before it ends.
    try {
        co_await m_cleanups(background(action));
    } catch (const std::exception& failure) {
        tally.failures << item + ": " + describe(failure).trimmed();
        co_return false;
    }
    tally.freed += bytes;
    ++tally.succeeded;
    co_return true;
}

void ProjectCleanupStore::finish(const Tally& tally, const QString& what)
{
    // Read before it is cleared, as the start time is needed below. It is cleared before `done`
    // and `error` are set, so whoever reacts to them finds the store free for another cleanup.
    const auto ended = work();
    m_work = std::nullopt;
    // Nothing freed and nothing named, as after starting a stack, gives no summary and leaves
    // `done` alone.
    if (tally.freed > 0 || !what.isEmpty()) {
        QString summary = "Freed " + Format::fileSize(tally.freed);
        if (!what.isEmpty())
            summary += " from " + what;
        // A cleanup that skipped every item took no time worth telling.
        if (ended && (tally.freed > 0 || tally.succeeded > 0 || !tally.failures.isEmpty()))
            summary += " in " + Format::elapsed(Dates::secondsBetween(ended->started, Dates::now()));
        done = QString(summary + u'.');
    }
    if (tally.failures.isEmpty())
        return;
    // Failures are told besides the summary, not instead of it: with two worktrees removed and one
    // failed, both `done` and this are set.
    if (watched())
        error = tally.failures.join(u'\n');
    else
        onNotice(tally.failures.join(u'\n'));
}

} // namespace lumvane
