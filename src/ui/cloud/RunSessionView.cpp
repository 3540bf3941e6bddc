/*
 * Collects what a session needs, namely a computer, a goal, perhaps a task, a tool and a typed
 * note, and asks the cloud to start it. Choosing a goal is the hub: it clears the task, saves the
 * goal for next time and loads the board that fills the task card. run() reads the choices only
 * when the user submits, then openSession() waits for the new session and shows it. The goal and
 * the tool are remembered in the settings, so they carry over to later visits.
 */
#include "ui/cloud/RunSessionView.h"

#include "app/cloud/CloudNeeds.h"
#include "app/roles/Navigation.h"
#include "base/Lists.h"
#include "base/Names.h"
#include "base/Settings.h"
#include "core/agents/RuntimeStore.h"
#include "core/cloud/CloudStore.h"
#include "core/cloud/Config.h"
#include "core/cloud/Runtimes.h"
#include "ui/art/PixelIcon.h"
#include "ui/kit/Kit.h"

namespace lumvane {
namespace {

using namespace cloud;

constexpr int mostTasks = 8;

// A held task counts as open here whatever its status is.
bool isOpen(const BoardTask& task)
{
    return task.status == BoardTask::Status::open || task.held();
}

Child cardLabel(const QString& title)
{
    return make<Text>(title, TextStyle::label).padding(Space::rows, Space::beside);
}

} // namespace

// The goal is made here because the base class is built before the members, and its prompt
// function already has to read the goal. The same Choice then becomes m_goal, so the prompt
// changes once a goal is chosen.
RunSessionView::RunSessionView(const CloudNeeds& needs, const Live<Computer>& computer)
    : RunSessionView(needs, computer, Choice())
{
}

RunSessionView::RunSessionView(const CloudNeeds& needs, const Live<Computer>& computer, const Choice& goal)
    : StartPage([goal] { return *goal ? "Anything it should know (optional), then Return" : "Choose a goal above"; })
    , m_cloud(needs.cloud)
    , m_navigation(needs.navigation)
    , m_computer(computer)
    , m_goal(goal)
{
    Widgets::onEvent(this, [this](QEvent* event) {
        // Spontaneous show events come from the window system, as when a minimized window is
        // restored. Only a show from within the app takes up a goal.
        if (event->type() == QEvent::Show && !event->spontaneous())
            takeUpGoal();
        return false;
    });
    title("Run a session", [computer] { return Names::shown(computer->name); });
    setParts(
        {
            make<Text>([=] { return "Run a session on " + Names::shown(computer->name); }, TextStyle::heading)
                .centered(),
            make<Text>(
                [=] {
                    return Names::shown(computer->name) + " is offline. The session waits until lumvane up runs there.";
                },
                TextStyle::detail)
                .color(Theme::gold)
                .centered()
                .visibleWhen([=] { return !computer->online; }),
            goalCard(),
            make<Text>("A session works toward a goal. Start a goal on " + Config::siteName() + " first.",
                       TextStyle::detail)
                .centered()
                .visibleWhen([this] { return m_cloud.goals().isEmpty(); }),
            taskCard(),
        },
        controls(), [this] { run(); });
}

Child RunSessionView::goalCard()
{
    const auto goals = [this] { return m_cloud.goals(); };
    const auto row = [this](const Live<Goal>& goal) -> Child {
        const auto chosen = [=, this] { return *m_goal == goal->id; };
        const Child label = Row{make<PixelIcon>("star", 1).opacity([=] { return chosen() ? 1 : 0.5; }),
                                make<Text>(goal.of(&Goal::title)).lines(1)};
        return make<PageCardRow>(chosen, label, [=, this] {
            chooseGoal(goal->id);
            focusField();
        });
    };
    return rowCard({cardLabel("Goal"), make<KeyedList<Goal>>(goals, &Goal::id, row)}).visibleWhen([=] {
        return !goals().isEmpty();
    });
}

// The card stays hidden until a goal is chosen, since the tasks belong to that goal's board.
Child RunSessionView::taskCard()
{
    const auto row = [this](const Live<BoardTask>& task) { return taskRow(task->id, task.of(&BoardTask::title)); };
    return rowCard({cardLabel("Task"), taskRow(std::nullopt, "No task: work on the goal"),
                    make<KeyedList<BoardTask>>(m_tasks, &BoardTask::id, row)})
        .visibleWhen([this] { return m_goal->has_value(); });
}

// An empty `task` is the "No task" row. It is the selected one after each change of goal, because
// chooseGoal() resets m_task to the same empty value.
Child RunSessionView::taskRow(const std::optional<Uuid>& task, const Value<QString>& title)
{
    return make<PageCardRow>([=, this] { return *m_task == task; }, make<Text>(title).lines(1),
                             [=, this] {
                                 m_task.set(task);
                                 focusField();
                             });
}

Stack RunSessionView::controls()
{
    return Row{
        quiet(make<Button>(m_computer.of(&Computer::name)))
            .menu([this](Menu& menu) { listComputers(menu); })
            .named("Where it runs")
            .help("Where it runs"),
        quiet(make<CheckBox>("Supervised", m_supervised))
            .help("Approve each command, file change and web request. Reading files doesn't ask; no answer in 10 "
                  "minutes denies the call.")
            .visibleWhen([this] { return supervises(); }),
        Spacer{},
        quiet(make<Button>([this] { return Runtimes::label(runtime()); }))
            .menu([this](Menu& menu) { listRuntimes(menu); })
            .named("Which tool runs it")
            .help("Which tool runs it"),
    };
}

void RunSessionView::listComputers(Menu& menu) const
{
    // Computers that are offline or offer no tool are left out, although the page itself can be
    // showing one. A pick goes through Navigation and does not change m_computer here.
    for (const Computer& computer : m_cloud.computers()) {
        if (computer.online && !computer.runtimes.isEmpty())
            menu.item(Names::shown(computer.name), [=, this] { m_navigation.setRunOn(computer); });
    }
}

void RunSessionView::listRuntimes(Menu& menu) const
{
    // The pick is stored only in the settings; runtime() reads it back for the button and for the
    // request.
    for (const QString& offered : m_computer->runtimes)
        menu.item(Runtimes::label(offered), [=] { settings().runSessionRuntime.setValue(offered); });
}

// The remembered tool counts only if this computer offers it. With "b" remembered and "a" and "c"
// offered, the result is "a", and the setting keeps "b" for a computer that has it. A computer
// without tools gives an empty string, which run() refuses.
QString RunSessionView::runtime() const
{
    const QString last = settings().runSessionRuntime();
    return m_computer->runtimes.contains(last) ? last : m_computer->runtimes.value(0);
}

// A goal that is already chosen stays. Otherwise the remembered goal is taken if it is still
// listed, then a goal that is the only one; with several goals and none remembered, the user has
// to choose.
void RunSessionView::takeUpGoal()
{
    if (*m_goal)
        return;
    const QList<Goal> goals = m_cloud.goals();
    if (const auto last = Lists::find(goals, &Goal::id, Uuid::parse(settings().runSessionGoal())))
        chooseGoal(last->id);
    else if (goals.size() == 1)
        chooseGoal(goals.first().id);
}

void RunSessionView::chooseGoal(const Uuid& goal)
{
    // Choosing the same goal again must not clear the picked task or load the board anew.
    if (*m_goal == goal)
        return;
    m_goal.set(goal);
    // The old task and list go before the new board is asked for, so a task of the previous goal
    // can't be picked or sent under the new one.
    m_task.set(std::nullopt);
    m_tasks.set({});
    settings().runSessionGoal.setValue(goal.upper());
    // The callback does not check which goal its board belongs to, so it relies on this restart to
    // keep out a late answer for an earlier goal.
    m_board.restart();
    m_board.run(m_cloud.board(goal), [this](const QList<BoardTask>& board) {
        // Filtered before the cut, so finished tasks take up no places: of 12 tasks with 3
        // finished, 9 are left and the first 8 are shown.
        m_tasks.set(Lists::filtered(board, isOpen).mid(0, mostTasks));
    });
}

void RunSessionView::run()
{
    // Submitting does nothing without a goal or a tool; a task and a note are optional.
    if (!*m_goal || runtime().isEmpty())
        return;
    // The check box keeps its value while it is hidden, so supervises() is asked again here. A
    // tick made for one tool is then not sent for a tool that can't be supervised.
    submit(openSession(
        m_cloud.requestSession(m_computer->id, **m_goal, *m_task, runtime(), typed(), *m_supervised && supervises())));
}

// Navigation changes only after the session exists, so a failed request leaves the page and its
// computer as they were. The computer picked for running is cleared before the session is shown.
Task<> RunSessionView::openSession(Task<Uuid> requested)
{
    const Uuid session = co_await m_request(std::move(requested));
    m_navigation.setRunOn(std::nullopt);
    m_navigation.show(Selection::session(session));
}

} // namespace lumvane
