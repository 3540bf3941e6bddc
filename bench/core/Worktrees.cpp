#include "core/worktrees/WorktreeCleanup.h"
#include "core/worktrees/WorktreeInventory.h"
#include "support/Bench.h"
#include "support/Sandbox.h"

namespace lumvane {
namespace {

LUMVANE_BENCH(worktrees)
{
    const QString folder = test::makeRepository("shop");
    for (int file = 0; file < 200; ++file)
        test::writeInHome("shop/src/" + QString::number(file), QByteArray::number(file).repeated(100));
    test::git(folder, {"add", "."});
    test::git(folder, {"commit", "-q", "-m", "Sources"});
    for (int tree = 1; tree < 50; ++tree)
        test::git(folder, {"worktree", "add", "-q", test::inHome("trees/agent" + QString::number(tree))});
    const WorktreeRepo repo = WorktreeInventory::repositories({folder}).first();

    const double together = bench::milliseconds([&] { WorktreeCleanup::inspect(repo); });
    const double inTurn = bench::milliseconds([&] {
        for (const WorktreeEntry& entry : repo.entries)
            WorktreeCleanup::inspect(entry, false);
    });
    bench::report("Inspecting 50 worktrees", together, "ms");
    bench::report("The same git calls one after another, against that", inTurn / together, "×", bench::atLeast(3));
}

} // namespace
} // namespace lumvane
