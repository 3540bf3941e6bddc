/*
 * Keeps what the window shows as two values, the page and the selection, and tells the runtime
 * which terminal is being watched. Page changes go through setMode, which works out the watched
 * terminal afresh from the selection, so a method that changes both stores the selection first.
 * Requests to open something, whether a session, a map path or a step through a list, are turned
 * into a Selection and end in show, or else lead to the site or to signing in.
 */
#include "app/roles/Navigation.h"

#include "app/map/MapPath.h"
#include "app/roles/UserActions.h"
#include "app/sessions/LocalSessionStore.h"
#include "app/tools/ToolsStore.h"
#include "base/Lists.h"
#include "base/Url.h"
#include "core/agents/RuntimeStore.h"
#include "core/cloud/CloudStore.h"
#include "core/cloud/Config.h"
#include "platform/Links.h"

namespace lumvane {
namespace {

// Agents come first and outside sessions after them, which is the order that stepping follows.
QList<Selection> selections(const QList<RuntimeTerminal>& agents, const QList<ClaudeSession>& outside)
{
    return Lists::mapped(Lists::mapped(agents, &RuntimeTerminal::address), Selection::terminal)
        + Lists::mapped(Lists::mapped(outside, &ClaudeSession::sessionID), Selection::claudeSession);
}

} // namespace

Navigation::Navigation(RuntimeStore& runtime, cloud::CloudStore& cloud, LocalSessionStore& local, ToolsStore& tools,
                       UserActions& actions)
    : m_runtime(runtime)
    , m_cloud(cloud)
    , m_local(local)
    , m_tools(tools)
    , m_actions(actions)
{
}

void Navigation::setActive(bool active)
{
    m_active = active;
    refreshWatching();
}

void Navigation::setMode(Mode mode)
{
    m_mode = mode;
    refreshWatching();
}

void Navigation::setSelection(const std::optional<Selection>& target)
{
    // Mapped before it is compared, so choosing a session whose terminal is already selected
    // doesn't count as new and leaves the page alone.
    const auto selection = target ? std::optional(shownAs(*target)) : std::nullopt;
    const bool pageStays = mode() == Mode::grid || mode() == Mode::worktrees || mode() == Mode::usage;
    const bool isNew = selection && selection != m_selection.value();
    m_selection = selection;
    // Called even when the page stays the same, since the watched terminal may have changed with
    // the selection.
    setMode(isNew && !pageStays ? Mode::focus : mode());
}

void Navigation::setRelayDraft(const std::optional<RelayDraft>& draft)
{
    m_relayDraft = draft;
    if (draft)
        setMode(Mode::relays);
}

void Navigation::setRunOn(const std::optional<cloud::Computer>& computer)
{
    m_runOn = computer;
    if (computer)
        setMode(Mode::runSession);
}

// Nothing is watched unless the user is in the window, the focus page is up and the selection is a
// terminal. A change to any of the three has to end here.
void Navigation::refreshWatching()
{
    m_runtime.setWatching(active() && mode() == Mode::focus ? selected(Selection::Kind::terminal) : std::nullopt);
}

// Unlike setSelection, this goes to the focus page from every page, also for what is already
// selected, and an empty target changes nothing rather than clearing the selection.
void Navigation::show(const std::optional<Selection>& target)
{
    if (!target)
        return;
    m_selection = shownAs(*target);
    setMode(Mode::focus);
}

// A session that runs in one of our terminals is shown as that terminal, never as a session of somewhere else.
Selection Navigation::shownAs(const Selection& target) const
{
    const auto session = target.kind == Selection::Kind::claudeSession ? m_local.session(target.key) : std::nullopt;
    const auto terminal = session ? m_runtime.host(session->sessionID) : std::nullopt;
    return terminal ? Selection::terminal(terminal->address) : target;
}

void Navigation::showChat(const Uuid& workspace)
{
    m_cloud.setWorkspaceID(workspace);
    setMode(Mode::chat);
}

bool Navigation::showsChat(const Uuid& workspace) const
{
    return mode() == Mode::chat && m_cloud.workspaceID() == workspace;
}

void Navigation::showHome()
{
    showPage(Mode::focus);
}

void Navigation::showPage(Mode mode)
{
    m_selection = std::nullopt;
    setMode(mode);
}

Task<> Navigation::openOnTheMap()
{
    setMode(Mode::focus);
    co_await m_scope(m_cloud.restored());
    // The wait may have been long: the map is shown only if the user is still on the focus page
    // with nothing selected.
    if (m_cloud.signedIn() && mode() == Mode::focus && !selection())
        setMode(Mode::map);
    co_await m_cloud.refresh();
}

void Navigation::leaveWorkspace()
{
    if (selected(Selection::Kind::session))
        setSelection(std::nullopt);
    m_runOn = std::nullopt;
    if (mode() == Mode::runSession)
        setMode(Mode::focus);
}

void Navigation::jumpToNeedsYou()
{
    const auto agents = m_runtime.agents();
    const auto agentWaits = [this](const RuntimeTerminal& agent) {
        const AgentPhase phase = m_runtime.phase(agent);
        return phase == AgentPhase::needs || phase == AgentPhase::done;
    };
    const auto sessionWaits = [](const ClaudeSession& session) {
        return session.activity() == ClaudeSession::Activity::needsYou;
    };
    // An agent that is done counts as waiting too. If the current selection isn't among those that
    // wait, the jump goes to the first of them.
    stepThrough(selections(Lists::filtered(agents, agentWaits), Lists::filtered(m_local.others(agents), sessionWaits)),
                1);
}

void Navigation::step(int delta)
{
    const auto agents = m_runtime.agents();
    stepThrough(selections(agents, m_local.others(agents)), delta);
}

void Navigation::stepThrough(const QList<Selection>& list, int delta)
{
    if (list.isEmpty())
        return;
    const qsizetype current = selection() ? list.indexOf(*selection()) : -1;
    if (current < 0)
        return show(delta > 0 ? list.first() : list.last());
    // The remainder of a negative number is negative in C++, so the size is added before the
    // second remainder. In a list of 3, stepping by -1 from index 0 gives -1, then 2, the last
    // entry.
    show(list[((current + delta) % list.size() + list.size()) % list.size()]);
}

void Navigation::renameSelected()
{
    if (const auto terminal = selectedTerminal())
        renaming = Renaming{ToolsStore::key(*terminal), m_tools.title(*terminal)};
    else if (const auto session = selectedClaudeSession())
        renaming = Renaming{session->sessionID, m_tools.title(*session)};
}

void Navigation::open(const ClaudeSession& session)
{
    const auto terminal = m_runtime.host(session.sessionID);
    show(terminal ? Selection::terminal(terminal->address) : Selection::claudeSession(session.sessionID));
}

void Navigation::open(const QString& mapPath)
{
    // Local links are tried first, then agents of the cloud store's list. An agent that isn't in
    // that list is opened on the site like other paths.
    if (const auto link = MapPath::local(mapPath))
        return openLocal(link->kind, link->id);

    const QStringList segments = mapPath.split(u'/', Qt::SkipEmptyParts);
    const auto agent =
        segments.mid(0, 2) == QStringList{"town", "agents"} ? Uuid::parse(segments.value(2)) : std::nullopt;
    if (agent && Lists::find(m_cloud.agents(), &cloud::CloudAgent::id, *agent))
        return show(Selection::agent(*agent));

    if (segments.value(0) == "login") {
        if (!m_cloud.signedIn())
            launch(m_cloud.signIn());
    } else if (m_cloud.signedIn()) {
        openOnSite(mapPath);
    } else {
        // Setting this asks for a sign-in and keeps the path, which signIn can then open.
        signInFor = mapPath;
    }
}

void Navigation::openLocal(const Word<MapPath::Kind>& kind, const QString& id)
{
    using enum MapPath::Kind;
    // An id that matches nothing of its kind is ignored. The later branches spell out
    // MapPath::Kind because their own variables, session and run, hide the enumerators.
    if (kind == terminal && m_runtime.terminal(id))
        show(Selection::terminal(id));
    else if (const auto session = m_local.session(id); session && kind == MapPath::Kind::session)
        open(*session);
    else if (const auto run = Uuid::parse(id); run && kind == MapPath::Kind::run)
        show(Selection::session(*run));
}

void Navigation::openOnSite(const QString& path)
{
    const QUrl site = cloud::Config::siteURL();
    if (const QUrl address = site.resolved(QUrl(path)); Url::isWeb(address))
        Links::open(address);
    else if (site.isEmpty())
        m_actions.notice = "No site is set up for this copy of Lumvane.";
}

void Navigation::signIn(const QString& thenOpen)
{
    m_scope.run(m_cloud.signIn(), [this, thenOpen] {
        // Signing in can end without the user being signed in, and then nothing is opened.
        if (m_cloud.signedIn())
            openOnSite(thenOpen);
    });
}

std::optional<QString> Navigation::selected(Selection::Kind kind) const
{
    const auto current = selection();
    return current && current->kind == kind ? std::optional(current->key) : std::nullopt;
}

// Empty also when the selected terminal is no longer known to the runtime, though the selection
// itself remains.
std::optional<RuntimeTerminal> Navigation::selectedTerminal() const
{
    const auto address = selected(Selection::Kind::terminal);
    return address ? m_runtime.terminal(*address) : std::nullopt;
}

std::optional<ClaudeSession> Navigation::selectedClaudeSession() const
{
    const auto id = selected(Selection::Kind::claudeSession);
    return id ? m_local.session(*id) : std::nullopt;
}

std::optional<ClaudeSession> Navigation::sessionOnScreen() const
{
    const auto terminal = selectedTerminal();
    return terminal ? m_local.session(*terminal) : selectedClaudeSession();
}

} // namespace lumvane
