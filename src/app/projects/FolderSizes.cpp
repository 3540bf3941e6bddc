/*
 * Measures folders one after another and keeps each size with the time it was found. Callers queue
 * through a chain of turns: each puts its own into `m_lastTurn`, waits for the one that was there,
 * and resolves its own on leaving. Only the walk itself runs on a worker; the kept sizes are read
 * and written around it. `forget` also reaches a walk under way, through `m_walking`.
 */
#include "app/projects/FolderSizes.h"

#include "base/Lists.h"
#include "base/Watch.h"
#include "core/worktrees/WorktreeInventory.h"

#include <QScopeGuard>

namespace lumvane {
namespace {

constexpr double freshSeconds = 1800;

// The Git data and the agents' worktrees inside a checkout are measured by themselves, and must not count twice.
std::optional<qint64> ownBytes(const WorktreeRepo& repo, const QString& folder)
{
    // With the common directory at /p/app/.git, this holds for /p/app, but not for a linked
    // worktree nor for /p/app/.git itself.
    const bool holdsGitData = WorktreeInventory::canonical(folder) + "/.git" == repo.commonDirectory;
    const bool holdsWorktrees = std::ranges::any_of(repo.entries, [&](const WorktreeEntry& entry) {
        return !entry.bare && entry.path.startsWith(folder + "/.claude/worktrees/");
    });
    return WorktreeInventory::diskBytes(folder, holdsGitData,
                                        holdsWorktrees ? QStringList{"worktrees"} : QStringList());
}

} // namespace

FolderSizes::FolderSizes(Clock clock)
    : m_clock(std::move(clock))
{
    // The first caller waits for this turn; unresolved, it would hold up the whole queue.
    m_lastTurn.resolve();
}

std::optional<qint64> FolderSizes::bytes(const QString& folder) const
{
    const Measurements all = measured();
    return all.contains(folder) ? std::optional(all[folder].bytes) : std::nullopt;
}

QStringList FolderSizes::folders(const WorktreeRepo& repo)
{
    if (!repo.commonDirectory)
        return {};
    const auto worktrees = Lists::filtered(repo.entries, std::not_fn(&WorktreeEntry::bare));
    return QStringList{*repo.commonDirectory} + Lists::mapped(worktrees, &WorktreeEntry::path);
}

std::optional<qint64> FolderSizes::total(const WorktreeRepo& repo, const Measurements& sizes)
{
    const QStringList all = folders(repo);
    // One folder without a size makes the sum unknown rather than too small. The age of a size
    // doesn't matter here.
    if (all.isEmpty() || !std::ranges::all_of(all, [&](const QString& folder) { return sizes.contains(folder); }))
        return std::nullopt;
    return Lists::sum(all, [&](const QString& folder) { return sizes[folder].bytes; });
}

Task<std::optional<FolderSizes::Measurement>> FolderSizes::measure(WorktreeRepo repo, QString folder, CancelToken token)
{
    const auto known = [this, &folder] { return std::optional(m_measured.value().value(folder)); };
    if (isFresh(folder))
        co_return known();
    const Deferred<> turn;
    // Runs on every way out, a throw included, so that a failed or cancelled caller still lets the
    // next one go.
    const auto pass = qScopeGuard([&] { turn.resolve(); });
    co_await after(std::exchange(m_lastTurn, turn), token);
    // An earlier caller in the queue may have measured the same folder during the wait.
    if (isFresh(folder))
        co_return known();

    m_walking = folder;
    const auto found = co_await m_scope(background([=] { return ownBytes(repo, folder); }));
    token.throwIfCancelled();
    if (!found)
        co_return std::nullopt;
    // The clock is read after the walk, so a slow walk doesn't use up the half hour.
    const Measurement measurement{*found, m_clock()};
    // A folder that was forgotten meanwhile has changed under the walk, so this size is not kept for later.
    if (m_walking)
        modify(m_measured, [&](Measurements& all) { all[folder] = measurement; });
    co_return measurement;
}

Task<> FolderSizes::inTurn(std::function<void()> walk, CancelToken token)
{
    const Deferred<> turn;
    const auto pass = qScopeGuard([&] { turn.resolve(); });
    co_await after(std::exchange(m_lastTurn, turn), token);
    co_await m_scope(background(walk));
    token.throwIfCancelled();
}

void FolderSizes::forget(const QString& folder)
{
    if (m_walking == folder)
        m_walking.reset();
    modify(m_measured, [&](Measurements& all) { all.remove(folder); });
}

void FolderSizes::clear()
{
    m_measured = Measurements();
}

bool FolderSizes::isFresh(const QString& folder) const
{
    // A binding that calls this doesn't come to depend on the sizes.
    const Measurements all = m_measured.valueBypassingBindings();
    return all.contains(folder) && Dates::secondsBetween(all[folder].date, m_clock()) < freshSeconds;
}

Task<> FolderSizes::after(Deferred<> turn, CancelToken token)
{
    // The token is looked at only after the wait: a caller that left the queue sooner would
    // resolve its turn while an earlier walk still ran.
    co_await m_scope(turn.wait());
    token.throwIfCancelled();
}

} // namespace lumvane
