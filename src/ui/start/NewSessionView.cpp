/*
 * Fills a start page with cards for computers, projects and waiting sessions and a row of
 * controls, and starts a session from the typed text. The tool, folder, worktree choice and
 * machine are kept in the settings, which the cards and menus write and start() reads. The stored
 * tool and machine are read through tool() and machine(), which fall back when this page cannot
 * use the stored value. The tool, folder and worktree settings are the same ones that the
 * new-agent sheet uses, so a choice made in one shows in the other.
 */
#include "ui/start/NewSessionView.h"

#include "app/roles/Navigation.h"
#include "app/roles/SessionStarter.h"
#include "app/sessions/LocalSessionStore.h"
#include "app/tools/ToolsStore.h"
#include "base/Lists.h"
#include "base/Names.h"
#include "base/Settings.h"
#include "base/Strings.h"
#include "core/agents/RuntimeStore.h"
#include "core/cloud/CloudStore.h"
#include "core/history/ProjectSessions.h"
#include "ui/art/Glyphs.h"
#include "ui/art/PixelGlyph.h"
#include "ui/art/PixelIcon.h"
#include "ui/art/ProjectIcon.h"
#include "ui/kit/Kit.h"
#include "ui/start/EffortMenu.h"
#include "ui/start/FolderMenu.h"
#include "ui/start/StartTool.h"

namespace lumvane {
namespace {

constexpr int mostWaiting = 4;
constexpr int iconWidth = 18;

// Equality covers the title as well as the target, so a session that is renamed while it waits
// counts as changed.
struct Waiting {
    Selection target;
    QString title;

    bool operator==(const Waiting&) const = default;
};

// Only the sheet has a field for a command of the user's own.
StartTool tool()
{
    const StartTool stored{settings().newAgentTool()};
    // The custom choice stays in the settings for the sheet; it is only read as the standard tool
    // here.
    return stored.isCustom() ? StartTool::standard() : stored;
}

QList<ProjectSessions> projects(const NewSessionView::Needs& needs)
{
    // The path identifies a project's row and is what gets stored as the folder, so a project
    // without one is of no use here.
    return Lists::filtered(needs.starter.projects(),
                           [](const ProjectSessions& project) { return !project.path.isEmpty(); });
}

// Runtime agents come before Claude sessions, and the limit applies to the joined list: with three
// waiting agents and two waiting sessions, the second session is left out.
QList<Waiting> waiting(const NewSessionView::Needs& needs)
{
    QList<Waiting> found;
    const auto agents = needs.runtime.agents();
    for (const RuntimeTerminal& agent : agents) {
        if (needs.runtime.phase(agent).needsYou())
            found << Waiting{Selection::terminal(agent.address), needs.tools.title(agent)};
    }
    for (const ClaudeSession& session : needs.local.others(agents)) {
        if (session.activity() == ClaudeSession::Activity::needsYou)
            found << Waiting{Selection::claudeSession(session.sessionID), needs.tools.title(session)};
    }
    return found.mid(0, mostWaiting);
}

// The name and the detail share the room: the longer gives way first.
Stack rowLabel(const Child& icon, Text* name, Text* detail)
{
    // The icon's box has a minimum width and does not shrink, so names line up beneath each other
    // even where icons are narrower.
    return Row{Row{icon}.alignCenter().minWidth(iconWidth).rigid(), name->lines(1), detail->lines(1, Qt::ElideMiddle)};
}

Stack rowLabel(const Child& icon, const Value<QString>& name, const Value<QString>& detail = {})
{
    return rowLabel(icon, make<Text>(name), make<Text>(detail, TextStyle::caption));
}

} // namespace

// The folder menu is made here and kept because two parts share it: the controls show it, and the
// project card opens its chooser. Its callback returns the focus to the text field when the dialog
// closes.
NewSessionView::NewSessionView(const Needs& needs)
    : StartPage([] { return tool().isShell() ? "Press Return to open a shell" : "Describe a task or ask a question"; })
    , m_needs(needs)
    , m_folderMenu(make<FolderMenu>([&tools = needs.tools] { return tools.projects(); }, [this] { focusField(); }))
{
    // A home folder in the settings gives way to the first known project. Any other folder is
    // kept, and so is home when no project is known.
    if (const auto known = projects(needs); settings().newAgentFolder() == Paths::home() && !known.isEmpty())
        settings().newAgentFolder.setValue(known.first().path);

    title("New session");
    setParts({computerCard(), projectCard(), waitingCard()}, controls(), [this] { start(); });
}

Child NewSessionView::computerCard()
{
    using cloud::Computer;
    // Being signed out counts as having no computers, which also hides the card.
    const auto online = [&cloud = m_needs.cloud] {
        return cloud.signedIn() ? Lists::filtered(cloud.computers(), &Computer::online) : QList<Computer>();
    };
    const auto row = [this](const Live<Computer>& computer) -> Child {
        // A computer that reports no tools is still listed, but dimmed and disabled, with the
        // reason in its help.
        const auto hasTools = [=] { return !computer->runtimes.isEmpty(); };
        const Child label = rowLabel(
            make<PixelIcon>("screen", 1), [=] { return Names::shown(computer->name); },
            [=] { return computer->stateLine(); });
        return make<PageCardRow>(false, label, [=, this] { m_needs.navigation.setRunOn(*computer); })
            .enabledWhen(hasTools)
            .opacity([=] { return hasTools() ? 1 : disabledOpacity; })
            .help([=]() -> QString {
                return (hasTools() ? "Run a session on " : "No coding tools reported on ")
                    + Names::shown(computer->name);
            });
    };
    return rowCard({make<KeyedList<Computer>>(online, &Computer::id, row)}).visibleWhen([=] {
        return !online().isEmpty();
    });
}

Child NewSessionView::projectCard()
{
    // The rows and the divider below them read this one list, so the divider goes when the last
    // project does.
    const Live<QList<ProjectSessions>> known;
    watch(this, [=, this] { known.set(projects(m_needs)); });

    const auto row = [this](const Live<ProjectSessions>& project) -> Child {
        // The path is the row's key, so it stays the same for the life of the row and can be
        // copied once. The name may change under the same path and is therefore bound to the live
        // project.
        const QString path = project->path;
        Text* name = make<Text>(project.of(&ProjectSessions::name));
        Text* shownPath = make<Text>(Paths::abbreviatingHome(path), TextStyle::caption);
        return make<PageCardRow>([=] { return settings().newAgentFolder() == path; },
                                 rowLabel(make<ProjectIcon>(path, 0.5), name, shownPath),
                                 [=, this] {
                                     settings().newAgentFolder.setValue(path);
                                     focusField();
                                 })
            .help([=] { return wholeWhenElided({name, shownPath}); });
    };
    return rowCard({
                       make<KeyedList<ProjectSessions>>(known, &ProjectSessions::path, row),
                       Column{make<Divider>()}.padding(0, Space::beside).visibleWhen([=] { return !known->isEmpty(); }),
                       make<PageCardRow>(
                           false, rowLabel(make<PixelGlyph>(Glyphs::plus, 1.5, Theme::muted), "Open another folder"),
                           [this] { m_folderMenu->browse(); }),
                   })
        .visibleWhen([this] { return isLocal(); });
}

Child NewSessionView::waitingCard()
{
    const Live<QList<Waiting>> sessions;
    watch(this, [=, this] { sessions.set(waiting(m_needs)); });

    const auto row = [this](const Live<Waiting>& session) -> Child {
        const auto line = [=] {
            return QList<Span>{{.text = "Waiting ", .color = Theme::gold}, {Names::shown(session->title)}};
        };
        return make<PageCardRow>(false, make<Text>().spans(line).lines(1),
                                 [=, this] { m_needs.navigation.show(session->target); });
    };
    // Rows are matched by the target's key, so a new title updates the row of a session instead of
    // making another one.
    return rowCard({make<KeyedList<Waiting>>(
                       sessions, [](const Waiting& session) { return session.target.key; }, row)})
        .visibleWhen([=] { return !sessions->isEmpty(); });
}

Stack NewSessionView::controls()
{
    const auto local = [this] { return isLocal(); };
    return Row{
        quiet(make<Button>([this] { return isLocal() ? "This computer" : Names::shown(machine()); }))
            .menu([this](Menu& menu) { listMachines(menu); })
            .named("Where it runs")
            .help("Where it runs")
            .visibleWhen([this] { return !m_needs.runtime.machines().isEmpty(); }),
        quiet(*m_folderMenu).help(FolderMenu::shortPath).visibleWhen(local),
        quiet(make<CheckBox>("Worktree", settings().newAgentWorktree))
            .help("Give it its own git worktree and branch")
            .visibleWhen([=] { return local() && !tool().isShell(); }),
        Spacer{},
        quiet(make<EffortMenu>()).visibleWhen([] { return tool().takesEffort(); }),
        quiet(make<Button>([] { return Names::shown(tool().title()); }))
            .menu([this](Menu& menu) { listTools(menu); })
            .named("Which tool starts")
            .help("Which tool starts"),
    };
}

void NewSessionView::listMachines(Menu& menu) const
{
    const auto offer = [&](const QString& title, const QString& name) {
        menu.item(title, [=] { settings().newSessionMachine.setValue(name); });
    };
    // An empty name stands for this computer, the same value that machine() falls back to.
    offer("This computer", {});
    for (const RuntimeMachine& machine : m_needs.runtime.machines())
        offer(Names::shown(machine.name), machine.name);
}

void NewSessionView::listTools(Menu& menu) const
{
    // The menu is captured by reference because offer runs at once. The inner action runs later,
    // when the offered tool may be gone, so it takes a copy.
    const auto offer = [&](const StartTool& offered) {
        menu.item(Names::shown(offered.title()), [=] { settings().newAgentTool.setValue(offered.id); });
    };
    std::ranges::for_each(StartTool::codingTools() << StartTool::shell(), offer);
    menu.separator();
    for (const RuntimeTemplate& saved : m_needs.runtime.templates())
        offer(StartTool::ofTemplate(saved.name));
    menu.separator().item("More Options…", [needs = m_needs] { needs.navigation.showNewAgent = true; });
}

QString NewSessionView::machine() const
{
    // A stored name counts only while the runtime lists that machine. If "studio" is removed, this
    // gives an empty name and the session runs on this computer. The setting is left alone, so the
    // choice holds again once a machine of that name is back.
    const QString name = settings().newSessionMachine();
    return Lists::find(m_needs.runtime.machines(), &RuntimeMachine::name, name) ? name : QString();
}

void NewSessionView::start()
{
    NewAgent agent = tool().request(machine(), settings().newAgentFolder(), settings().newAgentWorktree());
    // A shell takes no task, so text typed for it is left out of the request. For other tools the
    // text is trimmed first, so that spaces alone count as no task.
    if (!tool().isShell())
        agent.task = Strings::nonEmpty(typed().trimmed());
    submit(m_needs.starter.startAgent(agent));
}

} // namespace lumvane
