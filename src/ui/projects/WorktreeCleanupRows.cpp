/*
 * Builds the cleanup section for a project's worktrees: a summary with counts and sizes, and an
 * unfolding list in which worktrees are ticked, then removed or stripped of build files. The texts
 * are closures that ask the store, the folder sizes and the ticks again whenever they are
 * evaluated, so no totals are kept here. Opening the list suggests ticks and saves a row order,
 * which listed() then follows. The footer and both confirmations go through chosen(), which
 * narrows the ticks to present, removable worktrees, so that counts, sizes and actions agree.
 */
#include "ui/projects/WorktreeCleanupRows.h"

#include "app/projects/FolderSizes.h"
#include "app/projects/ProjectCleanupStore.h"
#include "base/Format.h"
#include "base/Lists.h"
#include "base/Marks.h"
#include "base/Settings.h"
#include "platform/FileManager.h"
#include "ui/kit/Kit.h"
#include "ui/kit/MinuteClock.h"
#include "ui/kit/Unfolding.h"
#include "ui/projects/CleanupParts.h"
#include "ui/projects/ProjectText.h"

namespace lumvane {
namespace {

using Format::plural;

struct Tag {
    QString text;
    // Stays muted where a verdict gives only a text, as for the main checkout or a locked
    // worktree.
    Color color = Theme::muted;
};

// Use comes before the verdict: a worktree that would be ready is still tagged "In use" while the
// store says so. The verdict depends on the time passed in, so the tag can change without a
// rescan.
Tag tagOf(const WorktreeHealth& worktree, bool inUse)
{
    using enum WorktreeHealth::Verdict;
    if (inUse)
        return {"In use", Theme::sky};
    switch (worktree.verdict(MinuteClock::now())) {
    case main:
        return {"Main checkout"};
    case locked:
        return {"Locked"};
    case missing:
        return {"Folder missing"};
    case unreadable:
        return {"Git can't read it", Theme::coral};
    case changes:
        return {plural(worktree.changes, "change"), Theme::coral};
    case unpushed:
        return {plural(worktree.unpushed, "unpushed commit"), Theme::gold};
    case recent:
        return {"Used in the last day", Theme::gold};
    case ready:
        return {"Ready to remove", Theme::grass};
    }
    // Every case above returns, and reaching this point is undefined behaviour in a release build.
    // A new verdict therefore needs its own case; leaving out a default lets the compiler warn
    // about a missing one.
    Q_UNREACHABLE();
}

// Names from the repository are shown as fields of one line, with what would hide or imitate in them marked: the user
// removes by them.
QString marked(const QString& name)
{
    return Marks::marked(name, {.oneLine = true, .imitations = true, .words = true}).text;
}

// A detached worktree has no branch to be called by, so its folder stands in: "/work/shop-fix"
// becomes "shop-fix (detached)". The suffix is added after marking, which keeps it apart from text
// that comes from the repository.
QString nameOf(const WorktreeHealth& worktree)
{
    const bool detached = worktree.branch == WorktreeEntry::detachedBranch;
    return detached ? marked(Paths::lastComponent(worktree.path)) + " (detached)" : marked(worktree.branch);
}

// What git ignores and yet is no build output goes with the worktrees, though no count tells of it.
QString ignoredWork(const QList<WorktreeHealth>& worktrees)
{
    // The limit is shared by all the worktrees, not given to each. With 3 ignored entries in one
    // and 4 in the next, the first shows 3 and the second 2; named is then 5 and total 7, so the
    // text ends in "; and 2 more".
    constexpr qsizetype mostNamed = 5;
    QStringList places;
    qsizetype named = 0;
    qsizetype total = 0;
    for (const WorktreeHealth& each : worktrees) {
        const QStringList shown = each.ignored.mid(0, std::max<qsizetype>(mostNamed - named, 0));
        named += shown.size();
        total += each.ignored.size();
        // Once the limit is used up, later worktrees add to the total without being named.
        if (!shown.isEmpty())
            places << Lists::mapped(shown, marked).join(", ") + " in " + nameOf(each);
    }
    // The first worktree with ignored entries gets at least one of them named, so no places means
    // that nothing is ignored at all.
    if (places.isEmpty())
        return {};
    const QString rest = total > named ? "; and " + QString::number(total - named) + " more" : QString();
    return " Files that git ignores go too: " + places.join("; ") + rest + u'.';
}

// "`before`1.3 GB", or nothing when there are no bytes to speak of.
QString sized(const QString& before, qint64 bytes, const QString& after = {})
{
    // The words around the figure go with it, so callers can append the result without a check.
    // Sizes not measured yet count as 0 in bytes(), and their phrase stays out until there is a
    // figure.
    return bytes > 0 ? before + Format::fileSize(bytes) + after : QString();
}

QString detailOf(const WorktreeHealth& worktree, qint64 buildBytes)
{
    const auto& used = worktree.lastActivity;
    return ProjectText::joined(
        {used ? "Used " + Format::relative(*used, MinuteClock::now(), Format::Relative::named) : QString(),
         sized("build files ", buildBytes), Paths::abbreviatingHome(worktree.path)});
}

} // namespace

WorktreeCleanupRows::WorktreeCleanupRows(ProjectCleanupStore& store, const FolderSizes& sizes)
    : m_store(store)
    , m_sizes(sizes)
{
    // Until the first scan is done the count means nothing, so that flag is tested first. The main
    // checkout is itself one of the worktrees, which is why "several" starts at two.
    const auto content = [this](std::pair<bool, bool> state) -> Child {
        const auto [scanned, several] = state;
        if (!scanned)
            return make<BandRow>("Reading worktrees…", "Checking each for changes and unpushed commits.",
                                 make<PixelLoader>());
        if (!several)
            return make<BandRow>("Only the main checkout", "Agents that work in their own worktree add them here.");
        return Column{summary(), make<Unfolding>(m_expanded, [this] { return list(); })}.spacing(0);
    };
    // The state is just these two flags: going from 3 to 4 worktrees leaves it the same, while
    // dropping to 1 replaces the summary and list by the plain message.
    setContent(this,
               make<Switcher>([&store] { return std::pair(store.scanned(), store.worktrees().size() > 1); }, content));
}

Child WorktreeCleanupRows::summary()
{
    // Reads "4 worktrees · 2.1 GB", or just "4 worktrees" while no size is known.
    const auto title = [this] {
        const Worktrees all = m_store.worktrees();
        return plural(all.size(), "worktree") + sized(" · ", bytes(all));
    };
    return make<BandRow>(
        title, [this] { return readiness(); }, CleanupParts::reviewButton(m_expanded, [this] { listOpens(); }));
}

// The two sizes cover different sets: what can be freed is the sum over the ready worktrees, while
// the build files are summed over all of them, ready or not.
QString WorktreeCleanupRows::readiness() const
{
    const Worktrees ready = m_store.ready(MinuteClock::now());
    if (ready.isEmpty())
        return "Each one has changes, unpushed commits or recent use.";
    return QString::number(ready.size()) + " can be removed" + sized(", freeing up to ", bytes(ready))
        + ": no changes, every commit is in main or pushed, and not used in the last day."
        + sized(" Build files take ", buildBytes(m_store.worktrees()), ".");
}

// Sorts by the sizes known at this moment and keeps only the paths. A worktree not measured yet
// counts as 0 and goes to the end, where it stays when its size arrives, until this runs again.
void WorktreeCleanupRows::listOpens()
{
    m_ticks.suggest(m_store.ready(MinuteClock::now()));
    const auto size = [this](const WorktreeHealth& worktree) { return bytes({worktree}); };
    m_order.set(Lists::mapped(Lists::largestFirst(m_store.worktrees(), size), &WorktreeHealth::path));
}

// The switch between "Removable" and "All" changes what listed() returns and leaves the ticks
// alone. Nothing chosen is hidden by it, since chosen() and the shorter list both require
// removable().
Child WorktreeCleanupRows::list()
{
    return Column{
        Row{
            make<Segmented<bool>>(m_showAll, Options<bool>{{false, "Removable"}, {true, "All"}}),
            Spacer{},
            make<Button>("Select ready", [this] { m_ticks.set(m_store.ready(MinuteClock::now())); }).link(),
            make<Button>("Select none", [this] { m_ticks.set({}); }).link(),
        }
            .spacing(Space::group)
            .fillWidth()
            .padding(0, Space::items, 0, Space::parts),
        make<KeyedList<WorktreeHealth>>([this] { return listed(); }, &WorktreeHealth::path,
                                        std::bind_front(&WorktreeCleanupRows::row, this)),
        footer(),
    }
        .spacing(0);
}

Child WorktreeCleanupRows::row(const Live<WorktreeHealth>& worktree)
{
    // The list is keyed by path, so a row's path can be taken once. Everything else is read
    // through the live worktree and follows rescans.
    const QString path = worktree->path;
    const auto tag = [=, this] { return tagOf(*worktree, m_store.inUse(path)); };
    // A measured size wins. Without one, a missing folder shows a dash because there is nothing to
    // wait for, and any other shows an ellipsis until its figure comes.
    const auto size = [=, this] {
        const auto measured = m_sizes.bytes(path);
        return measured ? ProjectText::size(*measured) : worktree->missing ? "—" : "…";
    };
    return CleanupParts::itemRow(
               m_ticks.box(worktree, worktree.of(nameOf), [=, this] { return m_store.removable(*worktree); }),
               worktree.of(nameOf), make<StatusTag>([=] { return tag().text; }, [=] { return tag().color; }),
               [=, this] { return detailOf(*worktree, buildBytes({*worktree})); }, size,
               make<Button>("Show in Files", [=] { FileManager::reveal(path); })
                   .borderless()
                   .iconOnly(Symbol::folder)
                   .tint(Theme::muted)
                   .help("Show in Files")
                   .enabledWhen([=] { return !worktree->missing; }))
        .help(path);
}

// While the store is busy the row with the checkbox and buttons is hidden, so neither question can
// be opened from it. The work line sits outside that row and isn't hidden with it.
Child WorktreeCleanupRows::footer()
{
    // With two chosen this reads "Remove 2 · 1.3 GB"; the size is left out while it is 0.
    const auto removeTitle = [this] {
        const Worktrees all = chosen();
        return all.isEmpty() ? "Remove" : "Remove " + QString::number(all.size()) + sized(" · ", bytes(all));
    };
    return Column{
        CleanupParts::workLine(m_store),
        Row{
            make<CheckBox>("Delete merged branches", settings().cleanupDeletesBranches)
                .help("Deletes each worktree's branch too, when every commit on it is pushed or in main."),
            Spacer{},
            make<Button>("Clear build files", [this] { askToClear(); })
                .help("Deletes node_modules, .next, .turbo and .build in the selected worktrees but keeps them")
                .enabledWhen([this] { return buildBytes(chosen()) > 0; }),
            make<Button>(removeTitle, [this] { askToRemove(); }).danger().enabledWhen([this] {
                // Tests chosen() rather than the ticks: a ticked worktree that is no longer
                // removable doesn't enable the button.
                return !chosen().isEmpty();
            }),
        }
            .fillWidth()
            .visibleWhen([this] { return !m_store.busy(); }),
    }
        .padding(0, Space::rows, 0, Space::parts);
}

// Both questions follow the pick as rescans find it, so that they never touch a worktree that has gone meanwhile.
void WorktreeCleanupRows::askToRemove()
{
    // Read once, when the question is asked, so that the message and the removal agree even if the
    // setting changes meanwhile. The worktrees, by contrast, are looked up anew each time.
    const bool deleteBranches = settings().cleanupDeletesBranches();
    const auto message = [this, deleteBranches] {
        const Worktrees named = chosen();
        // Counts worktrees, not losses: one with 2 changes and 1 unpushed commit adds just 1.
        const auto risky = std::ranges::count_if(
            named, [](const WorktreeHealth& each) { return each.changes > 0 || each.unpushed > 0; });
        QString text = "Deletes their folders" + sized(" and frees up to ", bytes(named)) + u'.';
        text += deleteBranches ? " Branches whose commits are all pushed or in main are deleted too."
                               : " Their branches stay.";
        if (risky > 0)
            text += u' ' + plural(risky, "worktree") + " with changes or unpushed commits will lose them.";
        return text + ignoredWork(named);
    };
    // The last callback turns true once no chosen worktree is left, as there is then nothing to
    // ask about.
    confirm(
        this, [this] { return "Remove " + plural(chosen().size(), "worktree") + u'?'; }, message, "Remove",
        [=, this] { launch(m_store.remove(chosen(), deleteBranches)); }, Danger::destructive,
        [this] { return chosen().isEmpty(); });
}

// The message, the button's size and the action each call chosen() again, so all three follow the
// same current pick. Unlike removal this isn't marked as dangerous: the files can be built again.
void WorktreeCleanupRows::askToClear()
{
    confirm(
        this, "Clear build files?",
        [this] {
            return "Deletes node_modules, .next, .turbo and .build in " + plural(chosen().size(), "worktree")
                + ". The worktrees stay; installing or building again brings the files back.";
        },
        [this] { return "Clear " + ProjectText::size(buildBytes(chosen())); },
        [this] { launch(m_store.clearBuildFolders(chosen())); }, Danger::none, [this] { return chosen().isEmpty(); });
}

WorktreeCleanupRows::Worktrees WorktreeCleanupRows::listed() const
{
    const auto shown = Lists::filtered(
        m_store.worktrees(), [this](const WorktreeHealth& each) { return *m_showAll || m_store.removable(each); });
    // A path's rank is its place in the saved order. One that was not there when the order was
    // taken gets order.size(): with two saved paths a newcomer ranks 2, after both. Without the
    // contains() check, indexOf() would give -1 and put it first.
    const auto rank = [order = *m_order](const WorktreeHealth& each) {
        return order.contains(each.path) ? order.indexOf(each.path) : order.size();
    };
    return Lists::sorted(shown, [&](const auto& left, const auto& right) { return rank(left) < rank(right); });
}

// Filters on every call and leaves the ticks themselves as they are. A worktree that stops being
// removable drops out of the counts and actions at once.
WorktreeCleanupRows::Worktrees WorktreeCleanupRows::chosen() const
{
    return Lists::filtered(m_ticks.among(m_store.worktrees()),
                           [this](const WorktreeHealth& each) { return m_store.removable(each); });
}

// Worktrees without a measurement add 0, so the sum is too low rather than absent until all are
// measured.
qint64 WorktreeCleanupRows::bytes(const Worktrees& worktrees) const
{
    return Lists::sum(worktrees, [this](const WorktreeHealth& each) { return m_sizes.bytes(each.path).value_or(0); });
}

// These figures come from the store, not from m_sizes, so they can be known before the folder's
// whole size is, or after it.
qint64 WorktreeCleanupRows::buildBytes(const Worktrees& worktrees) const
{
    return Lists::sum(worktrees, [this](const WorktreeHealth& each) { return m_store.buildFiles(each.path).bytes; });
}

} // namespace lumvane
