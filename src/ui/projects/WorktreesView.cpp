/*
 * Lays out the worktrees page: the computer's own figures, running servers and containers, one
 * section for each repository, and agents outside them. The watch in the constructor turns the
 * store's repositories, usage and sizes into m_overview, and the sections read their part of it,
 * so a server listed at the top and under its worktree comes from the same snapshot. Figures about
 * the computer and the progress of measuring are read from the store directly. Active worktrees
 * are listed openly, idle ones behind a fold.
 */
#include "ui/projects/WorktreesView.h"

#include "app/roles/Navigation.h"
#include "base/Format.h"
#include "base/Lists.h"
#include "base/Names.h"
#include "base/Paths.h"
#include "core/agents/RuntimeStore.h"
#include "ui/kit/Kit.h"
#include "ui/projects/ProjectText.h"

namespace lumvane {
namespace {

using Format::fileSize;
using Format::plural;

constexpr int widestColumn = 860;

Stack section(const Child& heading, Stack rows)
{
    return Column{Row{heading}.fillWidth().padding(Space::group, 0),
                  rows.padding(Space::group, Space::beside).card(Theme::panel).fillWidth()};
}

// The colour is chosen by a closure, so a figure turns coral and back as its condition changes.
// Rows without a condition never do.
Stack figureRow(const QString& title, const Value<QString>& figure, const Value<bool>& alarming = false)
{
    return Row{
        make<Text>(title).rigid(),
        make<Text>(figure).alignRight().color([=] { return alarming() ? Theme::coral : Theme::ink; }).fillWidth(),
    }
        .minHeight(Height::cardRow);
}

QString pressureWord(const std::optional<MacPressure::Memory>& memory)
{
    using enum MacPressure::Memory;
    // The missing value has an entry of its own, so callers needn't test for it. at() throws for a
    // key that isn't here, so a new pressure level needs a word in this map.
    static const std::map<std::optional<MacPressure::Memory>, QString> words{
        {std::nullopt, "Unavailable"}, {normal, "Normal"}, {warning, "Warning"}, {critical, "Critical"}};
    return words.at(memory);
}

} // namespace

WorktreesView::WorktreesView(const Needs& needs)
    : m_needs(needs)
    , m_store(needs.local, needs.folderSizes)
{
    // Replaces the whole overview each time. Missing usage counts as empty usage, so the
    // repositories appear before anything is known about processes.
    watch(this, [this] {
        m_overview.set(
            WorktreesOverview::make(m_store.repos(), m_store.usage().value_or(LocalUsage()), m_store.sizes()));
    });
    // Tells "nothing there" from "not looked yet": an empty list counts as no projects only once
    // the store has checked.
    const auto noRepositories = [this] {
        if (!m_store.repos().isEmpty())
            return "";
        return m_store.checked() ? "No projects yet. Add a repository to see its worktrees." : "Measuring…";
    };

    title("Worktrees");
    addActions();
    body(readingColumn(
        Column{
            macRows(),
            running(),
            make<Text>(noRepositories).muted().padding(Space::group, 0),
            make<KeyedList<Repository>>(m_overview.of(&WorktreesOverview::repositories), &Repository::id,
                                        std::bind_front(&WorktreesView::repository, this))
                .spacing(Space::columns),
            section(make<Text>("Sessions outside a project").semibold(),
                    Column{agentRows(m_overview.of(&WorktreesOverview::outsideAgents))})
                .visibleWhen([this] { return !m_overview->outsideAgents.isEmpty(); }),
        }
            .spacing(Space::columns),
        widestColumn, 24));
}

void WorktreesView::addActions()
{
    const auto add = [this] {
        // The path is passed on only from the chooser's callback; this function itself adds
        // nothing.
        FileChooser::folder(this, {.title = "Add repository"},
                            [this](const QString& path) { m_store.addRepository(path); });
    };
    // Offers just the paths that were added by hand. A repository listed for any other reason
    // can't be removed here, and with no added paths the button is hidden.
    const auto added = [this](Menu& menu) {
        for (const QString& path : m_store.addedPaths())
            menu.item(path, [=, this] { m_store.removeRepository(path); });
    };
    actions({
        make<HeaderButton>("Add repository…", HeaderIcon::plus, add),
        make<HeaderButton>("Remove repository", HeaderIcon::minus).menu(added, false).visibleWhen([this] {
            return !m_store.addedPaths().isEmpty();
        }),
        make<HeaderButton>("Refresh", HeaderIcon::again, [this] { m_store.refresh(); }).enabledWhen([this] {
            // Keeps a second refresh from being started while sizes are still being measured.
            return !m_store.measuring();
        }),
    });
}

Child WorktreesView::macRows()
{
    const auto rows = [this](Live<MacPressure> now) -> Child {
        // costsKnown() has to be asked before usage->cpu(), because it also tells that there is a
        // usage to read. The load is cut to a whole number for display, while the alarm compares
        // the exact value: 8.4 on 8 cores reads "load 8 on 8 cores" and is coloured.
        const auto cpu = [=, this] {
            const auto usage = m_store.usage();
            return ProjectText::joined({costsKnown() ? cpuShare(usage->cpu()) + " used" : QString(),
                                        QString("load %1 on %2 cores").arg(int(now->loadAverage)).arg(now->cores)});
        };
        // The zeros only stand in while a figure is missing. The storage row is hidden unless the
        // free space is known and the total is above 0, so they aren't shown as real sizes.
        const auto free = [=] { return now->diskFree.value_or(0); };
        const auto total = [=] { return now->diskTotal.value_or(0); };
        // Storage alarms below a tenth free: with 500 GB in total, 49 GB free gives 490 < 500 and
        // is coloured, 50 GB isn't. Memory alarms at any known level but normal; an unknown one
        // reads "Unavailable" without colour.
        return formSection("This computer",
                           {
                               figureRow("CPU", cpu, [=] { return now->loadAverage > now->cores; }),
                               figureRow(
                                   "Memory pressure", [=] { return pressureWord(now->memory); },
                                   [=] { return now->memory && now->memory != MacPressure::Memory::normal; }),
                               figureRow(
                                   "Storage", [=] { return fileSize(free()) + " free of " + fileSize(total()); },
                                   [=] { return free() * 10 < total(); })
                                   .visibleWhen([=] { return now->diskFree && total() > 0; }),
                               figureRow("Docker", "Not running").visibleWhen([this] {
                                   // Tests for a missing list of containers, not an empty one:
                                   // when the list is there but empty, this row stays hidden.
                                   return m_store.checked() && !m_store.usage().value_or(LocalUsage()).containers;
                               }),
                           });
    };
    return make<IfPresent<MacPressure>>([this] { return m_store.pressure(); }, rows);
}

Child WorktreesView::running()
{
    // One text speaks for both lists, and goes blank as soon as either has an entry.
    const auto nothing = [this] {
        if (!m_overview->servers.isEmpty() || !m_overview->containers.isEmpty())
            return "";
        return m_store.checked() ? "None running" : "Measuring…";
    };
    // These rows are asked to show their place, since servers and containers from different
    // worktrees are mixed here.
    return section(make<Text>("Servers and containers").semibold(),
                   Column{
                       make<Text>(nothing).muted().padding(0, Space::parts),
                       serverRows(m_overview.of(&WorktreesOverview::servers), true),
                       containerRows(m_overview.of(&WorktreesOverview::containers), true),
                   }
                       .spacing(0));
}

Child WorktreesView::repository(const Live<Repository>& repository)
{
    return section(
        header(repository),
        Column{
            make<Text>("Repository unavailable").muted().padding(0, Space::parts).visibleWhen([=] {
                // Without a common directory the repository couldn't be read. The header hides its
                // storage figure on the same condition.
                return !repository->repo.commonDirectory;
            }),
            worktreeRows(repository.of(&Repository::active)),
            make<Divider>().visibleWhen([=] { return !repository->active.isEmpty() && !repository->idle.isEmpty(); }),
            idleGroup(repository),
        }
            .spacing(0));
}

Child WorktreesView::header(const Live<Repository>& repository)
{
    const auto memory = [=, this] {
        const qint64 bytes = repository->load.bytes;
        // At least 1, so that an unknown memory size doesn't divide by zero. The factor 100.0
        // makes the division a floating-point one: 2 GB of 16 GB gives 12.5 rather than a whole
        // number.
        const qint64 all = std::max<qint64>(m_store.pressure().value_or(MacPressure()).memoryBytes, 1);
        return "Memory " + Format::memorySize(bytes) + " (" + ProjectText::percent(100.0 * bytes / all) + u')';
    };
    // Empty until a total can be given, in which case the storage text says "measuring…" and the
    // tooltip stays empty.
    const auto total = [=, this] { return FolderSizes::total(repository->repo, m_store.sizes()); };
    const auto storage = [=] { return "Storage " + (total() ? fileSize(*total()) : "measuring…"); };
    // The shared Git data is measured under the repository's id, apart from the worktrees' own
    // paths.
    const auto shared = [=, this] {
        const qint64 bytes = m_store.sizes().value(repository->id()).bytes;
        return total() ? "Includes " + fileSize(bytes) + " of Git data all its worktrees share" : QString();
    };
    return Row{
        make<Text>([=] { return Names::shown(Paths::lastComponent(repository->repo.path)); })
            .weight(QFont::Bold)
            .equalDigits()
            .lines(1, Qt::ElideMiddle),
        make<Text>([=] { return plural(repository->repo.entries.size(), "worktree"); }, TextStyle::compact)
            .equalDigits()
            .rigid(),
        Spacer{},
        Row{
            make<Text>([=, this] { return "CPU " + cpuShare(repository->load.cpu); }, TextStyle::compact).equalDigits(),
            make<Text>(memory, TextStyle::compact).equalDigits(),
        }
            .spacing(Space::group)
            .rigid()
            .visibleWhen([this] { return costsKnown(); }),
        make<Text>(storage, TextStyle::compact).equalDigits().rigid().help(shared).visibleWhen([=] {
            return repository->repo.commonDirectory.has_value();
        }),
    }
        .spacing(Space::group)
        .alignBaseline()
        .fillWidth();
}

Child WorktreesView::idleGroup(const Live<Repository>& repository)
{
    // A sum is shown only when every idle worktree has a size: with three idle and one not
    // measured, this reads "Measuring…" instead of a figure that is too low. Bare entries don't
    // hold it up, as they get no size of their own.
    const auto total = [=, this] {
        // One copy serves both the check and the sum, so they can't see different measurements.
        const auto sizes = m_store.sizes();
        const bool complete = std::ranges::all_of(
            repository->idle, [&](const Worktree& each) { return each.entry.bare || sizes.contains(each.id()); });
        const qint64 bytes = Lists::sum(repository->idle, [&](const Worktree& each) { return sizes[each.id()].bytes; });
        return complete ? fileSize(bytes) : "Measuring…";
    };
    // Made anew for each group, so that repositories open and close independently.
    const Live<bool> open;
    const Child label =
        Row{
            make<IconView>([=] { return Icon(*open ? Symbol::chevronDown : Symbol::chevronRight, 12); }),
            make<Text>([=] { return plural(repository->idle.size(), "idle worktree"); }).muted().fillWidth(),
            make<Text>(total).muted().equalDigits(),
        }
            .spacing(Space::parts)
            .minHeight(Height::disclosure);
    // The rows exist only while the group is open; closed, the switcher gets no child.
    const auto rows = [=, this](bool shown) {
        return shown ? worktreeRows(repository.of(&Repository::idle)) : nullptr;
    };
    return Column{
        make<Clickable>(label, [=] { open.set(!*open); }).flat(),
        make<Switcher>(open, rows).padding(Space::steps, 0, 0, 0),
    }
        .spacing(0)
        .visibleWhen([=] { return !repository->idle.isEmpty(); });
}

} // namespace lumvane
