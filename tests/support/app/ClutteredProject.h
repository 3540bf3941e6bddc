#pragma once

#include "support/ScriptedDocker.h"

namespace lumvane::test {

// The repository "shop" with something of everything to clean up, and a scripted Docker that knows these stacks:
// "shop" (running, its own Supabase database), "shop-old" (stopped, its folder gone) and the unrelated "blog".
class ClutteredProject {
public:
    ClutteredProject();

    // A clean worktree on a new branch, last used long ago.
    QString addWorktree(const QString& branch) const;

    ScriptedDocker docker;
    const QString repository;
    QString old; // on "old-search", with build files
    QString dirty; // on "new-cart", with an untracked file
    QString locked; // on "release"
    QString diskReport; // Docker's answer to "system df"
};

} // namespace lumvane::test
