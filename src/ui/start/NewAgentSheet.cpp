/*
 * Gathers the options for one session and starts it. Typed text and the machine live in the sheet,
 * while the tool, folder, worktree choice and key label live in the settings; form() joins both
 * into a fresh NewAgentForm whenever a title, a visibility rule or the start needs one. A press of
 * Start goes through start(), which waits for the key labels if a key is chosen, and then
 * launch(), which runs startAgent() and either dismisses the sheet or shows the failure.
 */
#include "ui/start/NewAgentSheet.h"

#include "app/roles/SessionStarter.h"
#include "app/tools/ToolsStore.h"
#include "base/Lists.h"
#include "base/Names.h"
#include "base/Settings.h"
#include "core/agents/RuntimeStore.h"
#include "ui/kit/Kit.h"
#include "ui/kit/NamePicker.h"
#include "ui/start/FolderMenu.h"
#include "ui/start/NewAgentForm.h"

namespace lumvane {
namespace {

constexpr int rowGap = 14;
constexpr int widestMenu = 260;

Stack field(const QString& label, const Child& content)
{
    // The fixed label width makes the contents of all rows begin at the same edge. The checkbox
    // row passes " " as its label to keep to that edge.
    return Row{make<Text>(label, TextStyle::detail).alignRight().lines(1).fixedWidth(64), content}
        .spacing(Space::group)
        .alignBaseline();
}

Stack textRow(const QString& label, const Value<QString>& placeholder, const Binding<QString>& text)
{
    return field(label, make<TextField>(placeholder, text));
}

QString menuTitle(const StartTool& tool)
{
    if (tool.isCustom())
        return "Other command";
    return (tool.isTemplate() ? "Template: " : "") + Names::shown(tool.title());
}

// The form is taken by value, so the coroutine has its own copy and later edits in the sheet do
// not change a start under way. The starter is only referred to and must outlive the task.
Task<> startAgent(SessionStarter& starter, NewAgentForm form)
{
    NewAgent agent = form.request();
    if (form.handsOverKey()) {
        const auto variable = form.keyVariable();
        // A key was chosen but no variable fits it. Throwing here keeps the session from starting
        // without the key, and the note becomes the sheet's error line.
        if (!variable)
            throw Failure(form.keyNote());
        agent.secrets.insert(*variable, co_await APIKeysStore::secret(form.keyLabel));
    }
    co_await starter.startAgent(agent);
}

} // namespace

NewAgentSheet::NewAgentSheet(const Needs& needs)
    : m_runtime(needs.runtime)
    , m_tools(needs.tools)
    , m_starter(needs.starter)
{
    // The exchange empties the window's value as it reads it, so a preset applies to one opening
    // of the sheet and does not override the user's choice at the next. It is written to the
    // settings before the rows that read them are built.
    if (const auto tool = std::exchange(needs.tool, std::nullopt))
        settings().newAgentTool.setValue(*tool);
    if (const auto folder = std::exchange(needs.folder, std::nullopt))
        settings().newAgentFolder.setValue(*folder);
    m_keys.load();

    const Child fields =
        Column{toolRows(), placeRows(), keyRow(), textRow("Name", "Optional. Defaults to what it works on.", m_name),
               make<ErrorLine>(m_error)}
            .spacing(rowGap);
    setForm("New session", 520, fields,
            {cancelButton(),
             make<Button>([this] { return *m_starting ? "Starting" : "Start"; }, [this] { start(); })
                 .primary()
                 .byDefault()
                 .enabledWhen([this] { return !*m_starting && form().isComplete(); })});
}

Child NewAgentSheet::toolRows()
{
    return Column{
        field("Tool",
              make<Button>([this] { return menuTitle(form().tool); })
                  .menu([this](Menu& menu) { listTools(menu); })
                  .named("Tool")
                  .maxWidth(widestMenu)),
        field("Command", make<TextField>("aider --model sonnet", m_command).focused()).visibleWhen([this] {
            return form().tool.isCustom();
        }),
    }
        .spacing(rowGap);
}

Child NewAgentSheet::placeRows()
{
    const auto machines = [this] { return Lists::mapped(m_runtime.machines(), &RuntimeMachine::name); };
    const auto local = [this] { return m_machine->isEmpty(); };
    const auto remoteHint = [this]() -> QString {
        return "A folder on " + Names::shown(*m_machine) + ". Empty for its home folder.";
    };
    // The projects as the sheet opens: the menu does not change under the user.
    const Child project = Row{make<FolderMenu>([projects = m_tools.projects()] { return projects; }),
                              make<Text>(FolderMenu::shortPath, TextStyle::caption).mono().lines(1, Qt::ElideMiddle)}
                              .spacing(Space::rows);
    // The rows follow m_machine: while it is empty the project and worktree rows show, and once it
    // names a machine the remote folder row takes their place.
    return Column{
        field("Runs on", namePicker("Runs on", m_machine, "This computer", machines).maxWidth(widestMenu))
            .visibleWhen([=] { return !machines().isEmpty(); }),
        field("Project", project).visibleWhen(local),
        field(" ", make<CheckBox>("Give it its own git worktree and branch", settings().newAgentWorktree))
            .visibleWhen(local),
        textRow("Folder", remoteHint, m_remoteFolder).visibleWhen([=] { return !local(); }),
    }
        .spacing(rowGap);
}

Child NewAgentSheet::keyRow()
{
    // Hiding this row does not clear the chosen label in the settings. The key still goes nowhere
    // it should not, because handsOverKey() asks takesKey() again when the session starts.
    return field(
               "API key",
               Column{namePicker("API key", settings().selectedAPIKeyLabel, "None", [this] { return m_keys.labels(); })
                          .maxWidth(widestMenu),
                      make<Text>([this] { return form().keyNote(); }, TextStyle::caption)}
                   .spacing(Space::beside))
        .visibleWhen([this] { return form().takesKey(); });
}

void NewAgentSheet::listTools(Menu& menu) const
{
    const auto saved = Lists::mapped(m_runtime.templates(),
                                     [](const RuntimeTemplate& each) { return StartTool::ofTemplate(each.name); });
    for (const auto& group : {StartTool::codingTools(), saved, {StartTool::shell(), StartTool::custom()}}) {
        menu.separator();
        // The setting stores only the tool's id, and form() makes a StartTool from it again for
        // this comparison.
        for (const StartTool& tool : group)
            menu.check(menuTitle(tool), tool == form().tool, [=] { settings().newAgentTool.setValue(tool.id); });
    }
}

NewAgentForm NewAgentSheet::form() const
{
    return {
        .tool = {settings().newAgentTool()},
        .command = *m_command,
        .name = *m_name,
        .folder = settings().newAgentFolder(),
        .worktree = settings().newAgentWorktree(),
        .machine = *m_machine,
        .remoteFolder = *m_remoteFolder,
        .keyLabels = m_keys.labels(),
        .keyLabel = settings().selectedAPIKeyLabel(),
    };
}

void NewAgentSheet::start()
{
    // The button's enabled state follows m_starting with a delay, so a second press can still
    // arrive here.
    if (*m_starting)
        return;
    m_starting.set(true);
    m_error.set(std::nullopt);
    // A quick Return must not start the agent without the key that was chosen for it.
    if (settings().selectedAPIKeyLabel().isEmpty())
        launch();
    else
        m_scope.run(m_keys.loaded(), [this] { launch(); });
}

void NewAgentSheet::launch()
{
    // The form is read here and not in start(), because takesKey() is false while keyLabels is
    // empty: a form read before the labels were loaded would drop the chosen key. On success
    // m_starting stays true, as the sheet is being dismissed.
    m_scope.run(startAgent(m_starter, form()), dismissing(), [this](const QString& failure) {
        m_error.set(failure);
        m_starting.set(false);
    });
}

} // namespace lumvane
