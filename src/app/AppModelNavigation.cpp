/*
 * Decides what the window shows, as a mode and a selection, and turns map paths, steps through the
 * list and sign-ins into changes of the two. Nearly every way to a terminal, session or agent ends
 * in show(), which replaces a hosted session with its terminal. Paths that nothing here can show
 * go to the site in the browser, once the user is signed in.
 */
#include "app/AppModel.h"

#include "app/LocalSessionStore.h"
#include "app/MapPath.h"
#include "app/ToolsStore.h"
#include "base/Lists.h"
#include "base/Url.h"
#include "core/cloud/CloudStore.h"
#include "core/cloud/Config.h"
#include "platform/Links.h"

namespace lumvane {
namespace {

// Agents come first and outside sessions after them, which is the order that stepping follows:
// agents a and b with session s give a, b, s.
QList<Selection> selections(const QList<RuntimeTerminal>& agents, const QList<ClaudeSession>& outside)
{
    return Lists::mapped(Lists::mapped(agents, &RuntimeTerminal::address), Selection::terminal)
        + Lists::mapped(Lists::mapped(outside, &ClaudeSession::sessionID), Selection::claudeSession);
}

} // namespace

// The selection comes first: on the focus page the terminal selected before would count as seen.
void AppModel::show(const std::optional<Selection>& target)
{
    if (!target)
        return;
    m_selection = shownAs(*target);
    setMode(Mode::focus);
}

// A session that runs in one of our terminals is shown as that terminal, never as a session of somewhere else.
Selection AppModel::shownAs(const Selection& target) const
{
    // Only sessions are looked up. Other kinds, and sessions that the store doesn't know, come
    // back unchanged.
    const auto session = target.kind == Selection::Kind::claudeSession ? local().session(target.key) : std::nullopt;
    const auto terminal = session ? hostingTerminal(*session) : std::nullopt;
    return terminal ? Selection::terminal(terminal->address) : target;
}

void AppModel::showChat(const Uuid& workspace)
{
    // The workspace is set before the mode, so that the chat doesn't open on the previous one.
    cloud().setWorkspaceID(workspace);
    setMode(Mode::chat);
}

bool AppModel::showsChat(const Uuid& workspace) const
{
    return mode() == Mode::chat && cloud().workspaceID() == workspace;
}

void AppModel::showHome()
{
    m_selection = std::nullopt;
    setMode(Mode::focus);
}

// Goes to the next agent that needs the user or is done, or the next outside session that needs
// the user. From a selection that isn't waiting it goes to the first that is; with only one
// waiting, it stays there.
void AppModel::jumpToNeedsYou()
{
    const auto agents = runtime().agents();
    const auto agentWaits = [this](const RuntimeTerminal& agent) {
        const AgentPhase phase = runtime().phase(agent);
        return phase == AgentPhase::needs || phase == AgentPhase::done;
    };
    const auto sessionWaits = [](const ClaudeSession& session) {
        return session.activity() == ClaudeSession::Activity::needsYou;
    };
    stepThrough(selections(Lists::filtered(agents, agentWaits), Lists::filtered(local().others(agents), sessionWaits)),
                1);
}

void AppModel::step(int delta)
{
    const auto agents = runtime().agents();
    stepThrough(selections(agents, local().others(agents)), delta);
}

void AppModel::stepThrough(const QList<Selection>& list, int delta)
{
    if (list.isEmpty())
        return;
    // -1 stands both for no selection and for one outside the list. Stepping then enters at the
    // near end: forward at the first, backward at the last.
    const qsizetype current = selection() ? list.indexOf(*selection()) : -1;
    if (current < 0)
        return show(delta > 0 ? list.first() : list.last());
    // The remainder of a negative number is negative in C++, hence the second round. Of 3 entries,
    // one back from 0 gives -1, then 2; one forward from 2 gives 3, then 0.
    show(list[((current + delta) % list.size() + list.size()) % list.size()]);
}

// A terminal's title is kept under the key that ToolsStore makes for it, a session's under its id.
// With neither selected, nothing happens.
void AppModel::renameSelected()
{
    if (const auto terminal = selectedTerminal())
        renaming = Renaming{ToolsStore::key(*terminal), tools().title(*terminal)};
    else if (const auto session = selectedClaudeSession())
        renaming = Renaming{session->sessionID, tools().title(*session)};
}

void AppModel::open(const ClaudeSession& session)
{
    // Looks for the terminal with the session it was given, so unlike show() it doesn't depend on
    // the store finding the id.
    const auto terminal = hostingTerminal(session);
    show(terminal ? Selection::terminal(terminal->address) : Selection::claudeSession(session.sessionID));
}

void AppModel::open(const QString& mapPath)
{
    if (const auto link = MapPath::local(mapPath))
        return openLocal(link->kind, link->id);

    const QStringList segments = mapPath.split(u'/', Qt::SkipEmptyParts);
    // value(2) gives an empty string for a path with fewer segments, where an index would be out
    // of range. An agent that isn't in the cloud's list isn't shown here, and its path goes on to
    // the cases below.
    const auto agent =
        segments.mid(0, 2) == QStringList{"town", "agents"} ? Uuid::parse(segments.value(2)) : std::nullopt;
    if (agent && Lists::find(cloud().agents(), &cloud::CloudAgent::id, *agent))
        return show(Selection::agent(*agent));

    // Opening the login page while signed in does nothing.
    if (segments.value(0) == "login") {
        if (!cloud().signedIn())
            launch(cloud().signIn());
    } else if (cloud().signedIn()) {
        openOnSite(mapPath);
    } else {
        // The path is remembered instead of opened, as it needs a signed-in user.
        signInFor = mapPath;
    }
}

void AppModel::openLocal(const Word<MapPath::Kind>& kind, const QString& id)
{
    using enum MapPath::Kind;
    // `session` and `run` are spelled out in full below because the variables of the same names
    // hide the enumerators. An id that matches nothing leaves the window as it is.
    if (kind == terminal && runtime().terminal(id))
        show(Selection::terminal(id));
    else if (const auto session = local().session(id); session && kind == MapPath::Kind::session)
        open(*session);
    else if (const auto run = Uuid::parse(id); run && kind == MapPath::Kind::run)
        show(Selection::session(*run));
}

void AppModel::openOnSite(const QString& path)
{
    const QUrl site = cloud::Config::siteURL();
    // A path is completed from the site's address; without a site it stays relative, isn't a web
    // address, and the notice tells why nothing opened.
    if (const QUrl address = site.resolved(QUrl(path)); Url::isWeb(address))
        Links::open(address);
    else if (site.isEmpty())
        notice = "No site is set up for this copy of Lumvane.";
}

void AppModel::signIn(const QString& thenOpen)
{
    m_scope.run(cloud().signIn(), [this, thenOpen] {
        // Signing in can end without a signed-in user, and then the path isn't opened.
        if (cloud().signedIn())
            openOnSite(thenOpen);
    });
}

std::optional<QString> AppModel::selected(Selection::Kind kind) const
{
    const auto current = selection();
    return current && current->kind == kind ? std::optional(current->key) : std::nullopt;
}

std::optional<RuntimeTerminal> AppModel::selectedTerminal() const
{
    const auto address = selected(Selection::Kind::terminal);
    // The selection holds only an address, so a terminal that has ended since gives nothing.
    return address ? runtime().terminal(*address) : std::nullopt;
}

std::optional<ClaudeSession> AppModel::selectedClaudeSession() const
{
    const auto id = selected(Selection::Kind::claudeSession);
    return id ? local().session(*id) : std::nullopt;
}

// For a terminal it is the session found for that terminal, otherwise the selected session itself.
std::optional<ClaudeSession> AppModel::sessionOnScreen() const
{
    const auto terminal = selectedTerminal();
    return terminal ? local().session(*terminal) : selectedClaudeSession();
}

} // namespace lumvane
