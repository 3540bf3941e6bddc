/*
 * Shows a project's Git history, or a row that says why there is none, from what the cleanup store
 * has found. The rows for loading, no repository and no commits are built up front and switch by
 * visibility, while the history itself is built from an activity once there is one. The store is
 * captured by reference, so it must outlive this view.
 */
#include "ui/projects/ActivityRows.h"

#include "app/projects/ProjectCleanupStore.h"
#include "base/Format.h"
#include "ui/kit/Kit.h"
#include "ui/kit/MinuteClock.h"
#include "ui/projects/ProjectText.h"

namespace lumvane {
namespace {

using Format::plural;

Child history(Live<RepoActivity> activity)
{
    const auto month = [=] { return plural(activity->month(), "commit") + " in 30 days"; };
    const auto people = [=] {
        return ProjectText::joined({plural(activity->authors, "author"),
                                    plural(activity->branches, "branch", "branches"),
                                    ProjectText::shortRemote(activity->remote.value_or(""))});
    };
    const auto last = [=] {
        // The text needs a date even without a last commit, so it falls back to now; the row is
        // hidden in that case. Taking now once keeps both uses at the same moment.
        const QDateTime now = MinuteClock::now();
        return "Last commit " + Format::relative(activity->lastCommit.value_or(now), now, Format::Relative::named);
    };
    return Column{
        make<BandRow>(month, people),
        make<BandRow>(last, activity.of(&RepoActivity::lastSubject)).visibleWhen([=] {
            return activity->lastCommit.has_value();
        }),
    }
        .spacing(0);
}

} // namespace

ActivityRows::ActivityRows(const ProjectCleanupStore& store)
{
    Column{
        make<BandRow>("Reading history…", "", make<PixelLoader>()).visibleWhen([&store] { return !store.scanned(); }),
        make<BandRow>("Not a Git repository", "History, worktrees and cleanup need Git.").visibleWhen([&store] {
            // A missing repository means something only after the scan, as before it the store may
            // simply not have looked yet.
            return store.scanned() && !store.repo();
        }),
        make<BandRow>("No commits yet", "").visibleWhen([&store] { return store.repo() && !store.activity(); }),
        make<IfPresent<RepoActivity>>([&store] { return store.activity(); }, history),
    }
        .attachTo(this);
}

} // namespace lumvane
