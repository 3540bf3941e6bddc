/*
 * Lays out one project's page and keeps it in step with live data. The texts are functions over
 * the project, the runtime, the tools store and m_usage, so they are computed anew as those
 * change. Cleanups run in m_cleanup, and the page follows its state: work and the closing note
 * appear in the bottom bar, an error in an alert. The note and the error are kept in that store,
 * so the page has to clear them there once they are dealt with.
 */
#include "ui/projects/ProjectView.h"

#include "app/projects/ProjectCleanups.h"
#include "app/roles/Navigation.h"
#include "app/tools/ToolsStore.h"
#include "base/Format.h"
#include "base/Names.h"
#include "base/Paths.h"
#include "core/agents/RuntimeStore.h"
#include "platform/FileManager.h"
#include "ui/art/ProjectIcon.h"
#include "ui/kit/Kit.h"
#include "ui/projects/ActivityRows.h"
#include "ui/projects/CleanupProgressCard.h"
#include "ui/projects/DockerCleanupRows.h"
#include "ui/projects/ProjectMetrics.h"
#include "ui/projects/ProjectText.h"
#include "ui/projects/WorktreeCleanupRows.h"
#include "ui/sidebar/NewSessionButton.h"
#include "ui/sidebar/PinButton.h"
#include "ui/sidebar/SessionList.h"
#include "ui/sidebar/ToolLabel.h"
#include "ui/sidebar/ToolSessions.h"

namespace lumvane {
namespace {

constexpr Duration doneNoteTime = 12s;
constexpr int sessionsAlwaysShown = 12;
constexpr int sessionInset = 26;

} // namespace

// The path is copied once and names the project for the page's whole life. It must stay declared
// before m_cleanup, which is opened with it.
ProjectView::ProjectView(const Needs& needs, const Live<ProjectSessions>& project)
    : m_needs(needs)
    , m_project(project)
    , m_path(project->path)
    , m_usage(needs.folderSizes)
    , m_cleanup(needs.cleanups.open(m_path, project->name, this))
{
    // Asks for this project's figures; until they arrive, usageLine() says that it is measuring.
    // followCleanup() asks again after a cleanup.
    m_usage.watch({m_path});
    title([project] { return Names::shown(project->name); });
    body(readingColumn(Column{
        heading(),
        projectActions(),
        make<ProjectMetrics>(m_path, m_usage, m_cleanup).padding(0, Space::cards, 0, Space::group),
        make<Divider>(),
        make<Band>("On this computer", make<BandRow>([this] { return summary(); }, [this] { return usageLine(); })),
        make<Band>("Activity", make<ActivityRows>(m_cleanup)),
        make<Band>("Worktrees", make<WorktreeCleanupRows>(m_cleanup, needs.folderSizes)),
        make<Band>("Docker", make<DockerCleanupRows>(m_cleanup, project->name)),
        make<Band>("Sessions", sessions()),
    }
                           .spacing(0)));
    bottomBar(cleanupStatus());
    followCleanup();
}

Child ProjectView::heading()
{
    const auto name = m_project.of(&ProjectSessions::name);
    return Row{
        make<ProjectIcon>(m_path, 2),
        Column{
            make<Text>(name, TextStyle::title).lines(1),
            make<Text>(Paths::abbreviatingHome(m_path), TextStyle::caption)
                .mono()
                .lines(1, Qt::ElideMiddle)
                .selectable(),
        }
            .spacing(Space::stacked)
            .fillWidth(),
        make<NewSessionButton>(m_needs, m_path, name, true),
    }
        .spacing(Space::group)
        .padding(0, 0, 0, Space::items);
}

Child ProjectView::projectActions()
{
    // Goes home afterwards, since the page would otherwise stay open on a project that has left
    // the sidebar.
    const auto archive = [this] {
        m_needs.tools.archiveProject(m_path);
        m_needs.navigation.showHome();
    };
    return Row{
        make<Button>("Show in Files", [this] { FileManager::reveal(m_path); }),
        make<PinButton>(Pins::project(m_path)),
        make<Button>("Archive Project", archive)
            .help("Takes it out of the sidebar. Unarchive it from the Projects menu."),
    };
}

QString ProjectView::summary() const
{
    const ProjectSessions& project = *m_project;
    int open = 0;
    int needs = 0;
    for (const RuntimeTerminal& terminal : project.terminals) {
        const AgentPhase phase = m_needs.runtime.phase(terminal);
        open += phase != AgentPhase::idle && phase != AgentPhase::ended;
        needs += phase.needsYou();
    }
    for (const ClaudeSession& session : project.outside) {
        // A session that needs the user isn't idle, so it counts in both figures: one such session
        // beside an idle one adds one to `open` and one to `needs`.
        open += session.activity() != ClaudeSession::Activity::idle;
        needs += session.activity() == ClaudeSession::Activity::needsYou;
    }
    // Archived sessions are listed nowhere, so they aren't counted either.
    const QSet<QString> archived = m_needs.tools.archived();
    const auto past =
        std::ranges::count_if(project.past, [&](const PastSession& each) { return !archived.contains(each.id); });
    // A count of zero gives an empty text, which joined() drops together with its dot.
    return ProjectText::joined({
        Format::plural(project.terminals.size() + project.outside.size() + past, "session"),
        open > 0 ? QString::number(open) + " working" : QString(),
        needs > 0 ? QString::number(needs) + " need you" : QString(),
    });
}

QString ProjectView::usageLine() const
{
    // Two things can be unknown: with no usage at all the whole line waits, while a missing disk
    // size holds back just the storage part.
    const auto usage = m_usage.byProject(m_path);
    if (!usage)
        return "Measuring…";
    // The load is a sum over the cores, so it is divided by their number: 400 on 8 cores shows as
    // 50%.
    return ProjectText::joined({
        "Memory " + Format::memorySize(usage->load.bytes),
        "CPU " + Format::fixed(usage->load.cpu / m_usage.cores(), 0) + u'%',
        Format::plural(usage->worktrees, "worktree"),
        "Storage " + (usage->disk ? Format::fileSize(*usage->disk) : "measuring…"),
    });
}

Child ProjectView::sessions()
{
    const Live<QList<ToolSessions>> groups;
    // Regroups when the project, a session's state or the archive changes; the list below reads
    // the same shared `groups`.
    watch(this, [=, this] { groups.set(ToolSessions::byTool(*m_project, m_needs.runtime, m_needs.tools.archived())); });
    // The tool is the key of the group, so reading it once is enough, while the sessions are
    // passed on live.
    const auto group = [this](Live<ToolSessions> each) -> Child {
        return Column{
            make<ToolLabel>(each->tool, 0),
            make<SessionList>(m_needs, each.of(&ToolSessions::sessions), m_project.of(&ProjectSessions::terminals),
                              sessionsAlwaysShown, sessionInset),
        }
            .spacing(0);
    };
    return Column{
        make<BandRow>("No sessions yet", "Start one to work in this project.").visibleWhen([=] {
            return groups->isEmpty();
        }),
        make<KeyedList<ToolSessions>>(groups, &ToolSessions::tool, group),
    }
        .spacing(0);
}

Child ProjectView::cleanupStatus()
{
    using Work = ProjectCleanupStore::Work;
    const auto progress = [](Live<Work> work) -> Child { return make<CleanupProgressCard>(work); };
    const auto note = [this](Live<QString> message) -> Child {
        return Row{
            make<StatusLight>(Theme::grassFill, 8),
            make<Text>(message).pixel().fillWidth(),
            make<Button>("Dismiss", [this] { m_cleanup.done = std::nullopt; })
                .link()
                .fontSize(TextStyle::compact.size)
                .rigid(),
        }
            .spacing(Space::rows)
            .padding(Space::block)
            .card();
    };
    const Child status =
        Column{
            make<IfPresent<Work>>([this] { return m_cleanup.work(); }, progress),
            make<IfPresent<QString>>(m_cleanup.done, note),
        }
            .fillWidth()
            .maxWidth(680);
    // The bar goes by whether there is a note, not by its text, and takes no room when there is
    // neither work nor a note.
    return Column{make<Divider>(), Column{status}.alignCenter().padding(Space::bands, Space::rows)}
        .spacing(0)
        .fillColor(Theme::bar)
        .visibleWhen([this] { return m_cleanup.busy() || m_cleanup.done.value(); });
}

void ProjectView::followCleanup()
{
    const auto dropNote = [this] { m_cleanup.done = std::nullopt; };
    onChange(
        this, [this] { return m_cleanup.done.value(); },
        [=, this](const std::optional<QString>& message) {
            // Ends the wait of an earlier note. Otherwise a note that came 8 s after another would
            // be dropped by the first one's timer after only 4 s. With no message, as after
            // "Dismiss", no new wait begins.
            m_doneNote.restart();
            if (message)
                m_doneNote.run(m_doneNote.delay(doneNoteTime), dropNote);
        });
    onChange(
        this, [this] { return m_cleanup.busy(); },
        [=, this](bool busy) {
            // A new cleanup takes away the note of the last one, so that an old result doesn't
            // stand beside new progress.
            if (busy)
                dropNote();
            else
                m_usage.watch({m_path}); // the sizes that the cleanup has changed needn't wait for the next pass
        });
    // The error is cleared when the alert closes, so that it isn't left in the store as if still
    // to be shown.
    presentFor(
        this, [this] { return m_cleanup.error.value(); },
        [](const QString& text) -> Overlay& { return make<Alert>("That didn't work", text).button("OK"); },
        [this] { m_cleanup.error = std::nullopt; });
}

} // namespace lumvane
