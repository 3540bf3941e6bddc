#include "core/cloud/CloudStore.h"

#include "base/Lists.h"
#include "base/LumvaneHome.h"
#include "base/Settings.h"
#include "core/cloud/SupabaseClient.h"
#include "core/cloud/WebAuth.h"

namespace lumvane::cloud {
namespace {

constexpr double secondsBetweenBoards = 60;
constexpr qsizetype mostBoards = 16;

// Waits for a call to end, however it ends: a stopped one ends as Cancelled.
template <typename T>
Task<> ended(Task<T> call)
{
    try {
        co_await call;
    } catch (...) { // NOLINT(bugprone-empty-catch): it only has to be over
    }
}

} // namespace

CloudStore::CloudStore()
    : CloudStore(SupabaseClient::shared())
{
}

CloudStore::CloudStore(SupabaseClient& db, Clock clock, Pause pause)
    : m_db(db)
    , m_clock(std::move(clock))
    , m_pause(std::move(pause))
{
    launch(restore());
    setWorkspaceID(Uuid::parse(settings().workspace().value_or("")));
}

std::optional<Workspace> CloudStore::workspace() const
{
    return Lists::find(workspaces(), &Workspace::id, workspaceID());
}

std::optional<Workspace> CloudStore::addTarget() const
{
    if (auto selected = workspace(); !selected || !selected->isGroupChat())
        return selected;
    if (auto personal = Lists::first(workspaces(), &Workspace::isPersonal))
        return personal;
    return Lists::first(workspaces(), std::not_fn(&Workspace::isGroupChat));
}

QList<CloudAgent> CloudStore::cloudAgents() const
{
    return Lists::filtered(agents(), [](const CloudAgent& agent) { return agent.mine && agent.hosted(); });
}

QList<CloudAgent> CloudStore::otherAgents() const
{
    return Lists::filtered(agents(), [](const CloudAgent& agent) { return agent.mine && !agent.hosted(); });
}

int CloudStore::needsYouCount() const
{
    return int(std::ranges::count_if(m_agents.value(),
                                     [](const CloudAgent& agent) { return agent.mine && agent.needsYou(); }));
}

Task<> CloudStore::restore()
{
    co_await m_scope(m_db.restored());
    setSession(m_db.currentSession());
    m_restored.resolve();
}

void CloudStore::setSession(const std::optional<Session>& session)
{
    m_session = session;
    m_signedIn = session.has_value();
}

Task<> CloudStore::signIn()
{
    const CancelToken alive = m_scope.token();
    ++m_attempts;
    m_signingIn = true;
    m_error = std::nullopt;
    try {
        co_await m_scope(m_db.signInWithGoogle());
        WebAuth::cancelAll();
        co_await finishSignIn();
    } catch (const Cancelled&) {
        alive.throwIfCancelled();
    } catch (const std::exception& failure) {
        if (!signedIn() && m_attempts == 1)
            m_error = describe(failure);
    }
    m_signingIn = --m_attempts > 0;
}

// A second press before the backend has answered the first would sign in twice, so it does nothing.
Task<> CloudStore::signIn(QString email, QString password)
{
    if (std::exchange(m_signingInWithPassword, true))
        co_return;
    m_signingIn = true;
    try {
        co_await m_scope(m_db.signInWithPassword(email, password));
        co_await finishSignIn();
    } catch (const std::exception& failure) {
        m_error = describe(failure);
    }
    m_signingIn = false;
    m_signingInWithPassword = false;
}

Task<> CloudStore::finishSignIn()
{
    abandonPass();
    setSession(m_db.currentSession());
    m_error = std::nullopt;
    return refresh();
}

void CloudStore::cancelSignIn()
{
    WebAuth::cancelAll();
}

Task<> CloudStore::signOut()
{
    const CancelToken alive = m_scope.token();
    co_await m_db.signOut();
    alive.throwIfCancelled();
    abandonPass();
    setSession(std::nullopt);
    m_workspaces = QList<Workspace>();
    m_agents = QList<CloudAgent>();
    m_computers = QList<Computer>();
    m_goals = QList<Goal>();
    m_org = std::nullopt;
}

// A pass under way when the selection changes goes on, and drops what it fetched for the workspace left; the refresh
// asked for here runs once that pass has let go, and is dropped while it still runs.
void CloudStore::setWorkspaceID(const std::optional<Uuid>& id)
{
    if (id == workspaceID())
        return;
    m_workspaceID = id;
    if (id)
        settings().workspace.setValue(id->upper());
    else
        settings().workspace.reset();
    m_agents = QList<CloudAgent>();
    m_computers = QList<Computer>();
    m_goals = QList<Goal>();
    m_boards = Boards();
    m_org = std::nullopt;
    m_boardsAt.reset();
    launch(refreshSoon());
}

Task<> CloudStore::refreshSoon()
{
    co_await m_scope.delay(0ms);
    co_await refresh();
}

Uuid CloudStore::chosen(const std::optional<Uuid>& workspace)
{
    if (!workspace)
        throw APIError(400, "Choose a workspace first.");
    return *workspace;
}

// What a running pass brings would belong to another workspace or sign-in.
void CloudStore::abandonPass()
{
    m_pass.restart();
    m_refreshing = false;
}

Task<> CloudStore::refresh()
{
    const CancelToken alive = m_scope.token();
    co_await m_scope(restored());
    if (!signedIn() || std::exchange(m_refreshing, true))
        co_return;
    try {
        co_await pass();
    } catch (const Cancelled&) {
        alive.throwIfCancelled();
        co_return;
    } catch (const APIError& failure) {
        if (failure.isAuth())
            setSession(m_db.currentSession());
        m_error = failure.message;
    } catch (const std::exception& failure) {
        m_error = describe(failure);
    }
    m_refreshing = false;
}

Task<> CloudStore::pass()
{
    m_workspaces = co_await m_pass(m_db.rpc<QList<Workspace>>("my_workspaces", {}, m_pass.token()));
    if (!workspace()) {
        const auto all = workspaces();
        setWorkspaceID(all.isEmpty()
                           ? std::nullopt
                           : std::optional(Lists::first(all, &Workspace::isPersonal).value_or(all.first()).id));
    }
    if (const auto id = workspaceID(); id && co_await refreshWorkspace(*id))
        co_await refreshBoards(*id);
}

// Whether the workspace's lists were published: not when another workspace was chosen meanwhile.
Task<bool> CloudStore::refreshWorkspace(Uuid id)
{
    const QJsonObject parameters{{"p_workspace", id.upper()}};
    const CancelToken pass = m_pass.token();
    const CancelToken stop;
    QObject context; // for as long as the calls last
    const CancelToken calls = CancelToken::either(pass, stop, &context);
    auto agentsCall = m_db.rpc<QList<CloudAgent>>("my_agents", parameters, calls);
    auto computersCall = m_db.rpc<QList<Computer>>("my_machines", parameters, calls);
    auto goalsCall = m_db.rpc<QList<Goal>>("my_goals", parameters, calls);
    auto chartCall = attempt(m_db.rpc<std::optional<OrgChart>>("org_chart", parameters, calls));

    QList<CloudAgent> agents;
    QList<Computer> computers;
    QList<Goal> goals;
    std::optional<std::optional<OrgChart>> chart;
    std::exception_ptr failure;
    try {
        agents = co_await agentsCall;
        pass.throwIfCancelled();
        computers = co_await computersCall;
        pass.throwIfCancelled();
        goals = co_await goalsCall;
        pass.throwIfCancelled();
        chart = co_await chartCall;
        pass.throwIfCancelled();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // However the pass ends early, the calls still running are stopped and awaited, so that none of them outlives
        // it; what fails in a pass that was let go is no failure of the store's.
        stop.cancel();
        co_await ended(std::move(agentsCall));
        co_await ended(std::move(computersCall));
        co_await ended(std::move(goalsCall));
        co_await ended(std::move(chartCall));
        pass.throwIfCancelled();
        std::rethrow_exception(failure);
    }
    if (workspaceID() != id)
        co_return false;
    const auto linked = co_await m_pass(background(LumvaneHome::linkedMachineID));
    if (workspaceID() != id)
        co_return false;

    if (chart && *chart)
        m_org = *chart;
    m_agents = agents;
    m_computers = computers;
    m_linkedMachineID = linked ? std::optional(linked->toLower()) : std::nullopt;
    m_goals = Lists::filtered(goals, [](const Goal& goal) { return goal.status != Goal::Status::archived; });
    m_error = std::nullopt;
    co_return true;
}

Task<> CloudStore::refreshBoards(Uuid workspace)
{
    if (m_boardsAt && Dates::secondsBetween(*m_boardsAt, m_clock()) <= secondsBetweenBoards)
        co_return;
    m_boardsAt = m_clock();

    const CancelToken pass = m_pass.token();
    std::vector<std::pair<Uuid, Task<std::optional<QList<BoardTask>>>>> calls;
    for (const Goal& goal : goals().mid(0, mostBoards))
        calls.emplace_back(goal.id, attempt(board(goal.id, pass)));

    // A pass that is let go stops every call at once, and awaits each of them all the same.
    Boards boards;
    for (auto& [goal, call] : calls) {
        try {
            if (const auto tasks = co_await call)
                boards.insert(goal, *tasks);
        } catch (const Cancelled&) { // NOLINT(bugprone-empty-catch): the pass ends below, once all have ended
        }
    }
    pass.throwIfCancelled();
    // The boards of a workspace left while they were fetched would stand under the next one.
    if (workspaceID() == workspace)
        m_boards = boards;
}

Task<QList<BoardTask>> CloudStore::board(Uuid goal, CancelToken token)
{
    return m_db.rpc<QList<BoardTask>>("goal_board", {{"p_goal", goal.upper()}}, std::move(token));
}

} // namespace lumvane::cloud
