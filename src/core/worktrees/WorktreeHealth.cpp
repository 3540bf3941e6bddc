/*
 * Sums up a worktree's state in one verdict, that of the first rule that applies.
 */
#include "core/worktrees/WorktreeHealth.h"

#include "base/Dates.h"

namespace lumvane {

WorktreeHealth::Verdict WorktreeHealth::verdict(const QDateTime& now, double recentHours) const
{
    // The order decides when several rules apply: a locked worktree with changes is `locked`. One
    // without a known last activity is not `recent`.
    const std::pair<bool, Verdict> rules[] = {
        {isMain, Verdict::main},
        {missing, Verdict::missing},
        {locked, Verdict::locked},
        {unreadable, Verdict::unreadable},
        {changes > 0, Verdict::changes},
        {unpushed > 0, Verdict::unpushed},
        {lastActivity && Dates::secondsBetween(*lastActivity, now) < recentHours * 3600, Verdict::recent},
    };
    for (const auto& [applies, verdict] : rules) {
        if (applies)
            return verdict;
    }
    return Verdict::ready;
}

} // namespace lumvane
