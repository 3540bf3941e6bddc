/*
 * Lists a project's container stacks and lets the user stop them or remove the ticked ones, with
 * rows of their own for the states in which there is nothing to list. A switcher picks the content
 * from the Docker state and whether any stack exists. The list, its footer and the question before
 * a removal share one set of ticks, and they read the stacks from the store whenever they need
 * them, so rescans show through. The store is captured by reference and must outlive this view.
 */
#include "ui/projects/DockerCleanupRows.h"

#include "app/projects/ProjectCleanupStore.h"
#include "base/Format.h"
#include "base/Lists.h"
#include "base/Names.h"
#include "base/Paths.h"
#include "ui/kit/Kit.h"
#include "ui/projects/CleanupParts.h"
#include "ui/projects/MacDockerRows.h"
#include "ui/projects/ProjectText.h"

namespace lumvane {
namespace {

using DockerStack = DockerDisk::Stack;
using Format::plural;
using ProjectText::joined;

QString totalSize(const QList<DockerStack>& stacks)
{
    return ProjectText::size(Lists::sum(stacks, &DockerStack::bytes));
}

QString detailOf(const DockerStack& stack)
{
    QStringList parts;
    if (!stack.containers.isEmpty())
        parts << plural(stack.containers.size(), "container");
    // The data size is named together with the volumes, so a stack without any says nothing of
    // data.
    if (!stack.volumes.isEmpty())
        parts << plural(stack.volumes.size(), "volume") << "data " + ProjectText::size(stack.dataBytes());
    return joined(parts << Paths::abbreviatingHome(stack.folder().value_or("")));
}

QString stateOf(const DockerStack& stack)
{
    // One running container is enough for the whole stack to count as running. Trimming takes off
    // the space left when the time of the stop isn't known.
    return stack.running() > 0 ? "Running" : ("Stopped " + stack.stoppedSince().value_or("")).trimmed();
}

Child notRunningRow(ProjectCleanupStore& store)
{
    const auto detail = [&store] {
        return "Start it to see and clean up this project's containers" + CleanupParts::diskFileEnding(store);
    };
    return make<BandRow>("Docker isn't running", detail,
                         make<Button>("Open Docker", [&store] { launch(store.openDocker()); }));
}

Child summaryRow(const ProjectCleanupStore& store)
{
    const auto title = [&store] { return joined({plural(store.stacks().size(), "stack"), totalSize(store.stacks())}); };
    const auto detail = [&store] {
        // This sums containers over the stacks, while the stale figure counts stacks: two stacks
        // with 3 and 1 running give "4 containers running."
        const int running = Lists::sum(store.stacks(), &DockerStack::running);
        const qsizetype stale = store.staleStacks().size();
        return (running > 0 ? plural(running, "container") + " running. " : "Nothing running. ")
            + (stale > 0 ? QString::number(stale) + " stopped and started from a folder that is gone." : "");
    };
    return make<BandRow>(title, detail);
}

} // namespace

DockerCleanupRows::DockerCleanupRows(ProjectCleanupStore& store, const QString& projectName)
    : m_store(store)
{
    using enum ProjectCleanupStore::DockerState;
    // The Docker state is tested before the empty list, because a list can also be empty while
    // Docker is still being checked or can't be asked. "No containers" is thus said just when none
    // of the three earlier states holds.
    const auto own = [this, projectName](std::pair<ProjectCleanupStore::DockerState, bool> now) -> Child {
        const auto [state, empty] = now;
        if (state == checking)
            return make<BandRow>("Checking Docker…", "", make<PixelLoader>());
        if (state == notInstalled)
            return make<BandRow>("Docker isn't installed", "Projects that run containers show them here.");
        if (state == notRunning)
            return notRunningRow(m_store);
        if (empty)
            return make<BandRow>("No containers for " + projectName,
                                 "Containers started from this project's folders show here.");
        return projectStacks();
    };
    // The switcher's key is the state and the emptiness alone. A change from two stacks to three
    // leaves the key as it is and is taken up by the keyed list inside, whereas the first stack to
    // appear switches the content. The disk rows depend on a disk being there and not on the
    // Docker state.
    Column{
        make<Switcher>([&store] { return std::pair(store.docker(), store.stacks().isEmpty()); }, own),
        make<IfPresent<DockerDisk>>(
            [&store] { return store.disk(); },
            [&store](Live<DockerDisk> disk) -> Child { return make<MacDockerRows>(store, disk); }),
    }
        .spacing(0)
        .attachTo(this);
}

Child DockerCleanupRows::projectStacks()
{
    // Stale stacks are put forward as the first pick when the list is built. The link below sets
    // the same pick outright, replacing what the user has ticked.
    m_ticks.suggest(m_store.staleStacks());
    return Column{
        summaryRow(m_store),
        Row{
            make<Button>("Select stale", [this] { m_ticks.set(m_store.staleStacks()); }).link(),
            make<Button>("Select none", [this] { m_ticks.set({}); }).link(),
        }
            .spacing(Space::group)
            .alignRight()
            .fillWidth()
            .padding(0, 0, 0, Space::beside),
        make<KeyedList<DockerStack>>([this] { return m_store.stacks(); }, &DockerStack::name,
                                     std::bind_front(&DockerCleanupRows::stackRow, this)),
        stackFooter(),
    }
        .spacing(0);
}

Child DockerCleanupRows::stackRow(const Live<DockerStack>& stack)
{
    // Running is asked of the live stack, so the tag's colour and the Stop button follow a stop or
    // start without a new row.
    const auto running = [=] { return stack->running() > 0; };
    const Child tags =
        FlowRow{
            make<StatusTag>("Supabase", Theme::muted).visibleWhen(stack.of(&DockerStack::isSupabase)),
            make<StatusTag>("This checkout's database", Theme::sky).visibleWhen([=, this] {
                return m_store.isOwn(*stack);
            }),
            make<StatusTag>(stack.of(stateOf), [=] { return running() ? Theme::grass : Theme::muted; }),
            make<StatusTag>("Folder gone", Theme::gold).visibleWhen([=, this] { return m_store.folderIsGone(*stack); }),
        }
            .spacing(Space::parts);
    // Stop goes through the store like a removal does, so it is disabled while the store is busy.
    // It is hidden for a stack with nothing running.
    Button& stop = make<Button>("Stop", [=, this] { launch(m_store.setRunning(*stack, false)); })
                       .borderless()
                       .visibleWhen(running)
                       .enabledWhen([this] { return !m_store.busy(); });
    // The name is taken once, as it is the key of the list and a renamed stack would get a row of
    // its own. The size goes through the list helper with a list of one, and the tooltip names the
    // containers one to a line.
    return CleanupParts::itemRow(
               m_ticks.box(stack, Names::shown(stack->name)), Names::shown(stack->name), tags, stack.of(detailOf),
               [=] { return totalSize({*stack}); }, stop)
        .help([=] { return Lists::mapped(stack->containers, &DockerDisk::Container::name).join(u'\n'); });
}

Child DockerCleanupRows::stackFooter()
{
    // Ticks are counted among the stacks that exist now, so a ticked stack that a rescan no longer
    // finds isn't in the number on the button.
    const auto picked = [this] { return m_ticks.among(m_store.stacks()).size(); };
    const auto title = [=] { return picked() > 0 ? "Remove " + QString::number(picked()) : "Remove"; };
    // The work line and the Remove button trade places: the line shows while the store is busy,
    // the button while it isn't.
    return Row{
        CleanupParts::workLine(m_store),
        Spacer{},
        make<Button>(title, [this] { askToRemove(); })
            .danger()
            .enabledWhen([=] { return picked() > 0; })
            .visibleWhen([this] { return !m_store.busy(); }),
    }
        .fillWidth()
        .padding(0, Space::rows, 0, Space::parts);
}

// The question follows the pick as rescans find it, so that it never removes a stack that has gone meanwhile.
void DockerCleanupRows::askToRemove()
{
    const auto named = [this] { return m_ticks.among(m_store.stacks()); };
    const auto removal = [=, this](bool keepData) {
        // The pick is read when the button is pressed, not when the question opens. The ticks are
        // cleared in the callback handed over with the removal, not at the press.
        return [=, this] { m_scope.run(m_store.remove(named(), keepData), [this] { m_ticks.clear(); }); };
    };
    // The text gives the size of the data alone, and the button that removes it gives the whole
    // size of the stacks, so the two figures can differ.
    make<Alert>([=] { return "Remove " + plural(named().size(), "stack") + u'?'; },
                [=] {
                    return "Stops and deletes their containers. Removing their data also deletes their volumes ("
                        + ProjectText::size(Lists::sum(named(), &DockerStack::dataBytes))
                        + "): local databases in them can't be restored. Images stay for next time.";
                })
        .destructive([=] { return "Remove with data · " + totalSize(named()); }, removal(false))
        .button("Remove containers, keep data", removal(true))
        .cancel()
        .closesWhen([=] { return named().isEmpty(); })
        .open(this);
}

} // namespace lumvane
