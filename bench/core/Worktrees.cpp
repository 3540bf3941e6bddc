/*
 * Builds a repository with 50 worktrees and times two ways of inspecting them: all in one call,
 * and entry by entry.
 */
#include "core/worktrees/WorktreeCleanup.h"
#include "core/worktrees/WorktreeInventory.h"
#include "support/Bench.h"
#include "support/Sandbox.h"

namespace lumvane {
namespace {

LUMVANE_BENCH(worktrees)
{
    const QString folder = test::makeRepository("shop");
    // File 7 holds 100 bytes, file 199 holds 300.
    for (int file = 0; file < 200; ++file)
        test::writeInHome("shop/src/" + QString::number(file), QByteArray::number(file).repeated(100));
    test::git(folder, {"add", "."});
    test::git(folder, {"commit", "-q", "-m", "Sources"});
    // Counts from 1 because the repository's own checkout is a worktree too: 49 added make 50.
    for (int tree = 1; tree < 50; ++tree)
        test::git(folder, {"worktree", "add", "-q", test::inHome("trees/agent" + QString::number(tree))});
    const WorktreeRepo repo = WorktreeInventory::repositories({folder}).first();

    const auto together = bench::timed([&] { WorktreeCleanup::inspect(repo); });
    const auto inTurn = bench::timed([&] {
        for (const WorktreeEntry& entry : repo.entries)
            WorktreeCleanup::inspect(entry, false);
    });
    // The slower way comes first, so 300 ms against 60 ms gives 5×, which meets the goal.
    const bench::Ratio ratio = bench::compare(inTurn, together, 5);
    bench::report("Inspecting 50 worktrees", ratio.theirs, "ms");
    bench::report("The same git calls one after another, against that", ratio, bench::atLeast(3));
}

} // namespace
} // namespace lumvane
